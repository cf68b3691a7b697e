/*
 * Paints an arc band from the outline that arcBandOutline() computes. The geometry setters go
 * through setField(), whose shapeChanged signal schedules a repaint, and paint() then rebuilds
 * outline and path from the current values. The fill is a single colour when there are no stops
 * and a conical gradient otherwise, with an optional stroke on top.
 */
#include "ArcBandItem.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace sparvel {

ArcBandItem::ArcBandItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &ArcBandItem::shapeChanged, this, [this] { update(); });
    connect(this, &ArcBandItem::fillChanged, this, [this] { update(); });
}

void ArcBandItem::setField(double& field, double value) {
    if (field == value) return;
    field = value;
    emit shapeChanged();
}

void ArcBandItem::setStart(double value) { setField(spec_.start, value); }
void ArcBandItem::setEnd(double value) { setField(spec_.end, value); }
void ArcBandItem::setBandWidth(double value) { setField(spec_.width, value); }
// Zero, a negative value or NaN keeps the old exponent, because the cap formula divides by it.
void ArcBandItem::setExponent(double value) { setField(spec_.exponent, value > 0 ? value : spec_.exponent); }

QPainterPath ArcBandItem::pathOf(const ArcBandOutline& outline, bool evenOdd) {
    QPainterPath path;
    // Both circles of a full ring run the same way, so the odd-even rule leaves the hole open
    // while the winding rule fills it.
    path.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    const QPointF centre(outline.centre.x, outline.centre.y);
    switch (outline.shape) {
        case ArcBandOutline::Shape::empty: break;
        case ArcBandOutline::Shape::fullRing:
            path.addEllipse(centre, outline.outerRadius, outline.outerRadius);
            path.addEllipse(centre, outline.innerRadius, outline.innerRadius);
            break;
        case ArcBandOutline::Shape::band: {
            QPolygonF polygon;
            polygon.reserve(qsizetype(outline.points.size()));
            for (const PlanePoint& point : outline.points) polygon << QPointF(point.x, point.y);
            path.addPolygon(polygon);
            // Joins the last cap point to the first outer point, so that a stroke shows no gap.
            path.closeSubpath();
            break;
        }
    }
    return path;
}

void ArcBandItem::paint(QPainter* painter) {
    const double edge = bleed();
    const QPainterPath path =
        pathOf(arcBandOutline(spec_, edge, edge, width() - 2 * edge, height() - 2 * edge), evenOdd_);
    if (path.isEmpty()) return;
    painter->setRenderHint(QPainter::Antialiasing);

    if (stops_.isEmpty()) {
        painter->fillPath(path, color_);
    } else {
        // Qt's conical gradient turns counter-clockwise from its angle; 90 degrees is 12 o'clock.
        QGradientStops gradientStops;
        // Stops run clockwise, hence 1 - position: 0.25, at 3 o'clock, becomes 0.75. A missing
        // position counts as 0.
        for (const QVariant& entry : stops_) {
            const QVariantMap stop = entry.toMap();
            const double position = std::clamp(stop.value(QStringLiteral("position")).toDouble(), 0.0, 1.0);
            gradientStops.push_back({1 - position, stop.value(QStringLiteral("color")).value<QColor>()});
        }
        // setStops() needs ascending positions, and the mirroring has reversed an ascending list.
        std::stable_sort(gradientStops.begin(), gradientStops.end(),
                         [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
        // Matches the outline's centre, as its rectangle is inset equally on all sides.
        QConicalGradient gradient(QPointF(width() / 2, height() / 2), 90);
        gradient.setStops(gradientStops);
        painter->fillPath(path, gradient);
    }
    // The pen is centred on the path, so half its width falls outside the band.
    if (strokeWidth_ > 0 && strokeColor_.alpha() > 0) painter->strokePath(path, QPen(strokeColor_, strokeWidth_));
}

}  // namespace sparvel
