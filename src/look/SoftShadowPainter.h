#pragma once
#include <QColor>
#include <QPainterPath>
#include <QPointF>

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

}  // namespace sparvel
