#pragma once
#include <QColor>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "ArcBand.h"

class QPainterPath;

namespace sparvel {

// A piece of a ring with softly rounded ends, filled with one colour or with an angular gradient that
// runs clockwise from 12 o'clock (`stops`: [{position, color}], position a turn fraction), and
// optionally stroked. The band is sized by the shorter side of the item's rectangle less `bleed` on every
// side: a transparent margin that keeps its smoothed edge (and the outer half of a stroke) inside the
// item's texture, so no edge is cut where the band touches the texture's border. Place the item with
// `anchors.margins: -bleed` around the square the band fills.
class ArcBandItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ArcBand)
    Q_PROPERTY(double start READ start WRITE setStart NOTIFY shapeChanged)
    Q_PROPERTY(double end READ end WRITE setEnd NOTIFY shapeChanged)
    Q_PROPERTY(double bandWidth READ bandWidth WRITE setBandWidth NOTIFY shapeChanged)
    Q_PROPERTY(double exponent READ exponent WRITE setExponent NOTIFY shapeChanged)
    Q_PROPERTY(bool evenOdd MEMBER evenOdd_ NOTIFY fillChanged)
    Q_PROPERTY(QColor color MEMBER color_ NOTIFY fillChanged)
    Q_PROPERTY(QVariantList stops MEMBER stops_ NOTIFY fillChanged)
    Q_PROPERTY(QColor strokeColor MEMBER strokeColor_ NOTIFY fillChanged)
    Q_PROPERTY(double strokeWidth MEMBER strokeWidth_ NOTIFY fillChanged)
    Q_PROPERTY(double bleed READ bleed CONSTANT)

public:
    explicit ArcBandItem(QQuickItem* parent = nullptr);

    double start() const { return spec_.start; }
    double end() const { return spec_.end; }
    double bandWidth() const { return spec_.width; }
    double exponent() const { return spec_.exponent; }
    void setStart(double value);
    void setEnd(double value);
    void setBandWidth(double value);
    void setExponent(double value);
    static constexpr double bleed() { return 2; }

    // The outline as a painter path with the given fill rule; empty for an empty outline.
    static QPainterPath pathOf(const ArcBandOutline& outline, bool evenOdd);
    void paint(QPainter* painter) override;

signals:
    void shapeChanged();
    void fillChanged();

private:
    void setField(double& field, double value);

    ArcBandShape spec_;
    bool evenOdd_ = false;
    QColor color_ = Qt::white;
    QVariantList stops_;
    QColor strokeColor_ = Qt::transparent;
    double strokeWidth_ = 0;
};

}  // namespace sparvel
