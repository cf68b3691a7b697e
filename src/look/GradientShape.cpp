/*
 * Draws a decorated rounded shape into one Qt Quick item: blurred shadows, gradient fill, overlay,
 * rim and glyph. A property change schedules a repaint, and paint() then builds a key from the
 * property values and the target image and hands it to the image cache together with paintLayers()
 * as the painting routine. The layers take their place from outline(), the item's rectangle less
 * bleed() and the inset, and the same outline answers pointer tests. While the item is hidden no
 * painting starts; a flag carries the missed change over to the moment it shows.
 */
#include "GradientShape.h"

#include <QDataStream>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include <QQuickWindow>

#include "SoftShadowPainter.h"

namespace sparvel {
namespace {

// How far along each edge a continuous corner of radius r reaches.
constexpr double cornerReach = 1.52866483;

// One continuous corner at `corner`, arriving along `in` and leaving along `out` (unit vectors): three
// cubic curves whose curvature grows smoothly from the straight edge, unlike a circular arc.
void addContinuousCorner(QPainterPath& path, QPointF corner, QPointF in, QPointF out, double r) {
    // A point `back` radii before the corner on the arriving edge and `ahead` radii past it on the
    // leaving one. With r = 10, a corner at (100, 0), `in` (1, 0) and `out` (0, 1),
    // at(cornerReach, 0) is about (84.7, 0) and at(0, cornerReach) about (100, 15.3).
    const auto at = [&](double back, double ahead) { return corner - in * (back * r) + out * (ahead * r); };
    path.lineTo(at(cornerReach, 0));
    path.cubicTo(at(1.08849323, 0), at(0.86840689, 0), at(0.66993427, 0.06549600));
    // The numbers mirror each other across the corner's diagonal, so changing one means changing
    // its twin. The outer curves have their first or last control points on the edges themselves,
    // which keeps the joins with the straight sides free of a kink.
    path.cubicTo(at(0.37282392, 0.16906013), at(0.16906013, 0.37282392), at(0.06549600, 0.66993427));
    path.cubicTo(at(0, 0.86840689), at(0, 1.08849323), at(0, cornerReach));
}

// The radius of continuous corners that `rect` has room for.
double clampedRadius(const QRectF& rect, double radius) {
    // Two corners share each side, so one may reach along half the shorter side at most. A 100 x
    // 40 rectangle allows a reach of 20, which is a radius of about 13.1.
    return std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2 / cornerReach);
}

// A rounded rectangle with continuous corners; the radius shrinks where the sides are too short.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    const double r = clampedRadius(rect, radius);
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    // Starting where the top left corner will end lets the last curve land on the first point,
    // with the sides running clockwise in between.
    path.moveTo(rect.left() + cornerReach * r, rect.top());
    addContinuousCorner(path, rect.topRight(), {1, 0}, {0, 1}, r);
    addContinuousCorner(path, rect.bottomRight(), {0, 1}, {-1, 0}, r);
    addContinuousCorner(path, rect.bottomLeft(), {-1, 0}, {0, -1}, r);
    addContinuousCorner(path, rect.topLeft(), {0, -1}, {1, 0}, r);
    path.closeSubpath();
    return path;
}

// A capsule ignores `radius`: half the shorter side rounds the short ends fully, so 60 x 20 gets a
// radius of 10 and a square becomes a circle.
QPainterPath shapeIn(const QRectF& rect, double radius, bool capsule) {
    QPainterPath path;
    if (capsule) {
        const double r = std::min(rect.width(), rect.height()) / 2;
        path.addRoundedRect(rect, r, r);
        return path;
    }
    return continuousRoundedRect(rect, radius);
}

// How far along each edge a corner of the shape in `rect` reaches.
double cornerReachIn(const QRectF& rect, double radius, bool capsule) {
    // Has to follow the same choices as shapeIn(), because the shadow painter is given this reach
    // along with that shape.
    return capsule ? std::min(rect.width(), rect.height()) / 2 : cornerReach * clampedRadius(rect, radius);
}

// A missing radius, x or y reads as 0, a missing colour as an invalid QColor.
ShadowStyle shadowFrom(const QVariant& entry) {
    const QVariantMap map = entry.toMap();
    return {map.value(QStringLiteral("color")).value<QColor>(), map.value(QStringLiteral("radius")).toDouble(),
            QPointF(map.value(QStringLiteral("x")).toDouble(), map.value(QStringLiteral("y")).toDouble())};
}

// The glyph's outline widened by a twentieth of its font's size: a cut-out reads as strongly as the
// semibold symbols drawn elsewhere, where the icon font itself has one regular weight.
QPainterPath boldened(const QPainterPath& glyph, const QFont& font) {
    QPainterPathStroker stroker;
    // The stroke is centred on the outline, so only half its width lies outside: at 40 pixels the
    // pen is 2 wide and the glyph grows by 1 on each side. The font has to be sized in pixels, as
    // pixelSize() is -1 for one sized in points.
    stroker.setWidth(font.pixelSize() / 20.0);
    stroker.setJoinStyle(Qt::RoundJoin);
    return glyph.united(stroker.createStroke(glyph));
}

}  // namespace

GradientShape::GradientShape(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &GradientShape::changed, this, [this] { update(); });
}

// Stops win over plain colours, and with neither the result is Qt::NoBrush, which paintLayers()
// tests to skip the fill or overlay.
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
        // Three colours land at 0, 0.5 and 1. The single colour has to be dealt with before this,
        // or the division would be by zero.
        for (qsizetype i = 0; i < colours.size(); ++i)
            gradientStops.push_back({double(i) / double(colours.size() - 1), colours[i].value<QColor>()});
    }
    // Unit coordinates become item coordinates: in bounds at (2, 2) of size 100 x 50, (0.5, 1) is
    // the point (52, 52).
    const auto place = [&bounds](QPointF unit) {
        return QPointF(bounds.x() + unit.x() * bounds.width(), bounds.y() + unit.y() * bounds.height());
    };
    QLinearGradient gradient(place(from), place(to));
    gradient.setStops(gradientStops);
    return gradient;
}

double GradientShape::bleed() const {
    // At least two points, so the smoothed outer edge is never cut off at the texture's border.
    double reach = 2;
    // The largest reach is enough, since the shadows lie over one another around the same shape.
    // Changing the shadows can therefore move the shape within the item.
    for (const QVariant& entry : shadows_) reach = std::max(reach, shadowReach(shadowFrom(entry)));
    return std::ceil(reach);
}

QSGNode* GradientShape::updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) {
    // Qt Quick asks hidden items for their nodes too; a hidden shape is painted once it shows.
    if (!isVisible()) {
        // Skipping the base class means this change is not painted now, so it has to be
        // remembered. The node goes back as it came.
        changedWhileHidden_ = true;
        return node;
    }
    return QQuickPaintedItem::updatePaintNode(node, data);
}

void GradientShape::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    // Without this update the shape would appear with the picture it had before it was hidden.
    if (change == ItemVisibleHasChanged && value.boolValue && changedWhileHidden_) {
        changedWhileHidden_ = false;
        update();
    }
}

QByteArray GradientShape::appearanceKey(QSize pixels, double pixelRatio, const QTransform& toPixels) const {
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    // Every property that paintLayers() draws from belongs in this list; with one left out, shapes
    // differing only there would get the same key and share an image.
    out << pixels << pixelRatio << toPixels << width() << height() << radius_ << capsule_ << inset_ << fill_ << fillStops_
        << fillFrom_ << fillTo_ << rim_ << rimFrom_ << rimTo_ << rimWidth_ << shadows_ << overlay_ << overlayStops_
        << overlayFrom_ << overlayTo_ << overlayInset_ << glyph_ << glyphFont_ << glyphColor_ << glyphScale_
        << glyphShadow_ << glyphCutOut_;
    return key;
}

QPainterPath GradientShape::outline() const {
    // With a bleed of 2 and an inset of 3, an item of 100 x 100 holds a shape of 90 x 90. An item
    // too small for its margins gives an empty path, so nothing is painted and no point is inside.
    const double edge = bleed() + inset_;
    const QRectF bounds = QRectF(0, 0, width(), height()).adjusted(edge, edge, -edge, -edge);
    if (bounds.isEmpty()) return {};
    return shapeIn(bounds, radius_, capsule_);
}

bool GradientShape::contains(const QPointF& point) const { return outline().contains(point); }

QPainterPath GradientShape::placedGlyph(const QRectF& bounds) const {
    if (glyph_.isEmpty()) return {};
    QPainterPath text;
    text.addText(0, 0, glyphFont_, glyph_);
    const QRectF box = text.boundingRect();
    QTransform place;
    // The steps apply to the glyph in reverse order: its box is centred on the origin, scaled
    // there, then moved to the middle of `bounds`. The box is that of the outline itself, so the
    // visible ink is centred whatever the font's side bearings are.
    place.translate(bounds.center().x(), bounds.center().y());
    place.scale(glyphScale_, glyphScale_);
    place.translate(-box.center().x(), -box.center().y());
    return place.map(text);
}

void GradientShape::paint(QPainter* painter) {
    // The cast is valid only because devType() has confirmed that the device is an image.
    const QImage* target = painter->device() && painter->device()->devType() == QInternal::Image
                               ? static_cast<const QImage*>(painter->device()) : nullptr;
    const QByteArray key = target ? appearanceKey(target->size(), target->devicePixelRatio(), painter->transform())
                                  : QByteArray();
    PaintedImages::paintThroughCache(painter, key, lastPaint_, [this](QPainter* layers) { paintLayers(layers); });
}

void GradientShape::paintLayers(QPainter* painter) {
    const QPainterPath shape = outline();
    if (shape.isEmpty()) return;
    const QRectF bounds = shape.boundingRect();
    const double scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->setRenderHint(QPainter::Antialiasing);
    const auto shapeInRect = [this](const QRectF& rect) { return shapeIn(rect, radius_, capsule_); };
    for (const QVariant& entry : shadows_)
        paintStraightEdgedShadow(painter, bounds, cornerReachIn(bounds, radius_, capsule_), shapeInRect,
                                 shadowFrom(entry), scale);
    const QPainterPath glyph = placedGlyph(bounds);
    const QBrush fill = brushFor(fill_, fillStops_, fillFrom_, fillTo_, bounds);
    if (fill.style() != Qt::NoBrush) painter->fillPath(glyphCutOut_ ? shape.subtracted(boldened(glyph, glyphFont_)) : shape, fill);
    const QBrush overlay = brushFor(overlay_, overlayStops_, overlayFrom_, overlayTo_, bounds);
    if (overlay.style() != Qt::NoBrush) {
        // The corner radius shrinks with the inset so that the two edges stay roughly parallel:
        // radius 12 with inset 2 gives 10. The gradient still spans the full bounds.
        const QRectF inner = bounds.adjusted(overlayInset_, overlayInset_, -overlayInset_, -overlayInset_);
        if (!inner.isEmpty()) painter->fillPath(shapeIn(inner, std::max(radius_ - overlayInset_, 0.0), capsule_), overlay);
    }

    if (rimWidth_ > 0 && !rim_.isEmpty()) {
        // A pen paints equally on both sides of its path, so the path moves in by half the width:
        // a rim of 4 runs 2 inside the edge and covers the band from 0 to 4.
        const double half = rimWidth_ / 2;
        const QPainterPath rimPath =
            shapeIn(bounds.adjusted(half, half, -half, -half), std::max(radius_ - half, 0.0), capsule_);
        painter->strokePath(rimPath, QPen(brushFor(rim_, {}, rimFrom_, rimTo_, bounds), rimWidth_));
    }
    // A cut-out glyph has already been taken from the fill, so neither it nor its shadow is drawn
    // on top.
    if (glyph.isEmpty() || glyphCutOut_) return;
    if (!glyphShadow_.isEmpty()) paintShadow(painter, glyph, shadowFrom(glyphShadow_), scale);
    painter->fillPath(glyph, glyphColor_);
}

}  // namespace sparvel
