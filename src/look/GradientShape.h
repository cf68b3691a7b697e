#pragma once
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "PaintedImages.h"

namespace sparvel {

// A rounded rectangle with continuous corners (or a circle or capsule) filled with a linear gradient and edged with a rim whose
// colour is a linear gradient too. Colours are spread evenly from `fillFrom` to `fillTo` (and `rimFrom`
// to `rimTo`), both in unit coordinates of the shape; one colour fills plainly. `fillStops` given as
// [{position, color}] take precedence over `fill`. The rim is drawn inside the edge.
// All of a component's layers are painted into this one item (one texture): its `shadows`
// ([{color, radius, x, y}], back to front, blurred), the fill, an `overlay` fill (a gloss or sheen,
// `overlayInset` inside the edge), the rim, and a `glyph` (a symbol in `glyphFont`, centred, with its
// own blurred `glyphShadow`; with `glyphCutOut` the glyph is cut out of the shape instead of drawn
// over it). The shape lies `bleed` points inside the item's edges (room for the
// shadows and the smoothed edge); place the item with `anchors.margins: -bleed` around what it
// decorates.
// A shape paints nothing while hidden (so it cannot be the hidden source of an effect, which draws what
// it hides), and a shape that looks like one painted before (the same values, the same size in pixels)
// copies that one's image instead of painting again.
class GradientShape : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius MEMBER radius_ NOTIFY changed)
    Q_PROPERTY(bool capsule MEMBER capsule_ NOTIFY changed)
    Q_PROPERTY(double inset MEMBER inset_ NOTIFY changed)
    Q_PROPERTY(QVariantList fill MEMBER fill_ NOTIFY changed)
    Q_PROPERTY(QVariantList fillStops MEMBER fillStops_ NOTIFY changed)
    Q_PROPERTY(QPointF fillFrom MEMBER fillFrom_ NOTIFY changed)
    Q_PROPERTY(QPointF fillTo MEMBER fillTo_ NOTIFY changed)
    Q_PROPERTY(QVariantList rim MEMBER rim_ NOTIFY changed)
    Q_PROPERTY(QPointF rimFrom MEMBER rimFrom_ NOTIFY changed)
    Q_PROPERTY(QPointF rimTo MEMBER rimTo_ NOTIFY changed)
    Q_PROPERTY(double rimWidth MEMBER rimWidth_ NOTIFY changed)
    Q_PROPERTY(QVariantList shadows MEMBER shadows_ NOTIFY changed)
    Q_PROPERTY(double bleed READ bleed NOTIFY changed)
    Q_PROPERTY(QVariantList overlay MEMBER overlay_ NOTIFY changed)
    Q_PROPERTY(QVariantList overlayStops MEMBER overlayStops_ NOTIFY changed)
    Q_PROPERTY(QPointF overlayFrom MEMBER overlayFrom_ NOTIFY changed)
    Q_PROPERTY(QPointF overlayTo MEMBER overlayTo_ NOTIFY changed)
    Q_PROPERTY(double overlayInset MEMBER overlayInset_ NOTIFY changed)
    Q_PROPERTY(QString glyph MEMBER glyph_ NOTIFY changed)
    Q_PROPERTY(QFont glyphFont MEMBER glyphFont_ NOTIFY changed)
    Q_PROPERTY(QColor glyphColor MEMBER glyphColor_ NOTIFY changed)
    Q_PROPERTY(double glyphScale MEMBER glyphScale_ NOTIFY changed)
    Q_PROPERTY(QVariantMap glyphShadow MEMBER glyphShadow_ NOTIFY changed)
    Q_PROPERTY(bool glyphCutOut MEMBER glyphCutOut_ NOTIFY changed)

public:
    explicit GradientShape(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    // True inside the shape's outline (so the shape can serve as a pointer mask).
    bool contains(const QPointF& point) const override;

signals:
    void changed();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Every layer, as the painter's transform places them.
    void paintLayers(QPainter* painter);
    // Names everything the shape draws into an image of `pixels` at `pixelRatio` through `toPixels`.
    QByteArray appearanceKey(QSize pixels, double pixelRatio, const QTransform& toPixels) const;

    double bleed() const;
    QPainterPath outline() const;
    // The glyph centred on `bounds`, grown or shrunk about its centre; empty without a glyph.
    QPainterPath placedGlyph(const QRectF& bounds) const;
    QBrush brushFor(const QVariantList& colours, const QVariantList& stops, QPointF from, QPointF to,
                    const QRectF& bounds) const;

    double radius_ = 0;
    bool capsule_ = false;
    double inset_ = 0;
    QVariantList fill_;
    QVariantList fillStops_;
    QPointF fillFrom_{0, 0};
    QPointF fillTo_{1, 1};
    QVariantList rim_;
    QPointF rimFrom_{0, 0};
    QPointF rimTo_{1, 1};
    double rimWidth_ = 0;
    QVariantList shadows_;
    QVariantList overlay_;
    QVariantList overlayStops_;
    QPointF overlayFrom_{0, 0};
    QPointF overlayTo_{0, 1};
    double overlayInset_ = 0;
    QString glyph_;
    QFont glyphFont_;
    QColor glyphColor_ = Qt::white;
    double glyphScale_ = 1;
    QVariantMap glyphShadow_;
    bool glyphCutOut_ = false;

    // Set on the render thread (while the main thread waits) when a change came while hidden.
    bool changedWhileHidden_ = false;
    PaintedImages::LastPaint lastPaint_;  // the render thread's
};

}  // namespace sparvel
