#pragma once
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <functional>

class QPainter;

namespace sparvel {

// A shadow as the look draws it: the shape's silhouette in `color`, blurred by `radius` points (a
// Gaussian of deviation radius / 2) and moved by `offset`.
struct ShadowStyle {
    QColor color;
    double radius = 0;
    QPointF offset;
};

// How far beyond a shape its shadow reaches, in points.
double shadowReach(const ShadowStyle& shadow);

// Paints the blurred silhouette of `path` at `scale` pixels per point (the device pixel ratio).
void paintShadow(QPainter* painter, const QPainterPath& path, const ShadowStyle& shadow, double scale);

// The same for the shape `shapeIn(rect)` draws in `rect`, whose edges run straight between corners that
// reach at most `cornerReach` points along each edge (a rounded rectangle, a capsule). Past its corners a
// blurred straight edge is the same all along, so the silhouette is blurred from the shape shortened by
// whole pixels and stretched back: a large card's shadow costs about what a small one's does.
void paintStraightEdgedShadow(QPainter* painter, const QRectF& rect, double cornerReach,
                              const std::function<QPainterPath(const QRectF&)>& shapeIn, const ShadowStyle& shadow,
                              double scale);

}  // namespace sparvel
