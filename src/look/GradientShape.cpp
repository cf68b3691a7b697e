#include "GradientShape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace sparvel {

GradientShape::GradientShape(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &GradientShape::changed, this, [this] { update(); });
}

QBrush GradientShape::brushFor(const QVariantList& colours, const QVariantList& stops, QPointF from, QPointF to,
                               const QRectF& bounds) const {
    QGradientStops gradientStops;
    for (const QVariant& entry : stops) {
        const QVariantMap stop = entry.toMap();
        gradientStops.push_back({std::clamp(stop.value(QStringLiteral("position")).toDouble(), 0.0, 1.0),
                                 stop.value(QStringLiteral("color")).value<QColor>()});
    }
    if (gradientStops.isEmpty()) {
        if (colours.isEmpty()) return Qt::NoBrush;
        if (colours.size() == 1) return colours.first().value<QColor>();
        for (qsizetype i = 0; i < colours.size(); ++i)
            gradientStops.push_back({double(i) / double(colours.size() - 1), colours[i].value<QColor>()});
    }
    const auto place = [&bounds](QPointF unit) {
        return QPointF(bounds.x() + unit.x() * bounds.width(), bounds.y() + unit.y() * bounds.height());
    };
    QLinearGradient gradient(place(from), place(to));
    gradient.setStops(gradientStops);
    return gradient;
}

QPainterPath GradientShape::outline() const {
    const QRectF bounds = QRectF(0, 0, width(), height()).adjusted(inset_, inset_, -inset_, -inset_);
    QPainterPath shape;
    if (bounds.isEmpty()) return shape;
    const double corner = capsule_ ? std::min(bounds.width(), bounds.height()) / 2 : radius_;
    shape.addRoundedRect(bounds, corner, corner);
    return shape;
}

bool GradientShape::contains(const QPointF& point) const { return outline().contains(point); }

void GradientShape::paint(QPainter* painter) {
    const QPainterPath shape = outline();
    if (shape.isEmpty()) return;
    const QRectF bounds = shape.boundingRect();
    const double cornerFor = capsule_ ? std::min(bounds.width(), bounds.height()) / 2 : radius_;
    painter->setRenderHint(QPainter::Antialiasing);
    const QBrush fill = brushFor(fill_, fillStops_, fillFrom_, fillTo_, bounds);
    if (fill.style() != Qt::NoBrush) painter->fillPath(shape, fill);

    if (rimWidth_ > 0 && !rim_.isEmpty()) {
        const double half = rimWidth_ / 2;
        const QRectF edge = bounds.adjusted(half, half, -half, -half);
        const double edgeCorner = std::max(cornerFor - half, 0.0);
        QPainterPath rimPath;
        rimPath.addRoundedRect(edge, edgeCorner, edgeCorner);
        painter->strokePath(rimPath, QPen(brushFor(rim_, {}, rimFrom_, rimTo_, bounds), rimWidth_));
    }
}

}  // namespace sparvel
