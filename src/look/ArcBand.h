#pragma once
#include <vector>

namespace sparvel {

struct PlanePoint {
    double x = 0;
    double y = 0;
};

// The outline of a piece of a ring from turn fraction `start` to `end` (0 at 12 o'clock, clockwise),
// `width` thick inward from the outer edge, with superellipse end caps of exponent `exponent` (> 0).
struct ArcBandShape {
    double start = 0;
    double end = 0;
    double width = 0;
    double exponent = 3;
};

struct ArcBandOutline {
    enum class Shape { empty, fullRing, band };
    Shape shape = Shape::empty;
    // fullRing: two circles about `centre`, outer first, traced in the same direction.
    PlanePoint centre;
    double outerRadius = 0;
    double innerRadius = 0;
    // band: one closed polygon of 2 x steps + 64 points.
    std::vector<PlanePoint> points;
    int steps = 0;     // points per edge minus one
    double capReach = 0;  // how far each cap reaches beyond its end on the centre line
};

// The band laid out in the rectangle (x, y, w, h): sized by the shorter side, centred. Empty when the
// sweep is 0.0001 or less (or not a number) or the band leaves no inner radius.
ArcBandOutline arcBandOutline(const ArcBandShape& shape, double x, double y, double w, double h);

}  // namespace sparvel
