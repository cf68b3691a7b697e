#pragma once
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace sparvel {

// A rounded rectangle with continuous corners (or a circle or capsule) filled with a linear gradient and edged with a rim whose
// colour is a linear gradient too. Colours are spread evenly from `fillFrom` to `fillTo` (and `rimFrom`
// to `rimTo`), both in unit coordinates of the shape; one colour fills plainly. `fillStops` given as
// [{position, color}] take precedence over `fill`. The rim is drawn inside the edge.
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

public:
    explicit GradientShape(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    // True inside the shape's outline (so the shape can serve as a pointer mask).
    bool contains(const QPointF& point) const override;

signals:
    void changed();

private:
    QPainterPath outline() const;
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
};

}  // namespace sparvel
