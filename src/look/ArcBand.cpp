/*
 * Turns a piece of a ring into either two radii or a closed polygon. The polygon runs along the
 * outer edge, round the end cap, back along the inner edge and round the start cap. Degenerate
 * input returns the default, empty outline.
 */
#include "ArcBand.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sparvel {
namespace {

constexpr double twoPi = 2 * std::numbers::pi;

PlanePoint onCircle(PlanePoint centre, double radius, double angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// Bulge of the cap at u in -1...1: 0 at the edges, 1 on the centre line.
double capProfile(double u, double exponent) {
    // max() keeps a negative rounding error out of the outer pow(), which could give NaN. With
    // exponent 2, u = 0.6 gives 0.8.
    return std::pow(std::max(1 - std::pow(std::abs(u), exponent), 0.0), 1 / exponent);
}

}  // namespace

ArcBandOutline arcBandOutline(const ArcBandShape& shape, double x, double y, double w, double h) {
    ArcBandOutline out;
    const double difference = shape.end - shape.start;
    const double sweep = difference > 0 ? difference : 0;  // also 0 for NaN
    const double outer = std::min(w, h) / 2;
    const double halfWidth = shape.width / 2;
    const double mid = outer - halfWidth;
    const double inner = outer - shape.width;
    const PlanePoint centre{x + w / 2, y + h / 2};
    // The negated test also catches a NaN width.
    if (sweep <= 0.0001 || !(inner > 0)) return out;

    out.centre = centre;
    out.outerRadius = outer;
    out.innerRadius = inner;
    if (sweep >= 0.9999) {
        out.shape = ArcBandOutline::Shape::fullRing;
        return out;
    }

    out.shape = ArcBandOutline::Shape::band;
    const int count = std::max(static_cast<int>(240 * sweep), 8);
    // The quarter turn back moves angle 0 from 3 o'clock to 12 o'clock.
    const double a0 = shape.start * twoPi - std::numbers::pi / 2;
    const double a1 = shape.end * twoPi - std::numbers::pi / 2;
    // A cap gets at most half the gap on the centre line. With mid 40 and width 20, a sweep of
    // 0.25 gives 10, one of 0.95 about 6.3.
    const double capR = std::min((1 - sweep) * std::numbers::pi * mid, halfWidth);
    out.steps = count;
    out.capReach = capR;
    out.points.reserve(static_cast<std::size_t>(2 * count + 64));

    for (int i = 0; i <= count; ++i) out.points.push_back(onCircle(centre, outer, a0 + i * (a1 - a0) / count));
    // The edges already supply u = 1 and -1, so 31 points remain per cap.
    for (int j = 1; j <= 31; ++j) {
        const double u = 1 - j / 16.0;
        const double r = mid + u * halfWidth;
        out.points.push_back(onCircle(centre, r, a1 + capProfile(u, shape.exponent) * capR / r));
    }
    for (int i = 0; i <= count; ++i) out.points.push_back(onCircle(centre, inner, a1 + i * (a0 - a1) / count));
    for (int j = 1; j <= 31; ++j) {
        const double u = j / 16.0 - 1;
        const double r = mid + u * halfWidth;
        out.points.push_back(onCircle(centre, r, a0 - capProfile(u, shape.exponent) * capR / r));
    }
    return out;
}

}  // namespace sparvel
