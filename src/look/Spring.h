#pragma once
#include <vector>

namespace sparvel {

// A spring from 0 to 1 as a timed easing curve: `durationMs` until it has settled (within 0.1 %),
// and `bezier`, the control and end points (x1, y1, x2, y2, x, y per segment) of a cubic spline through
// the spring's motion over normalised time, ending at (1, 1).
struct SpringCurve {
    int durationMs = 0;
    std::vector<double> bezier;
};

// The motion of a spring of the given response (seconds per undamped oscillation) and damping
// fraction (1 = critically damped). A response of 0 or less gives an immediate jump (duration 0).
SpringCurve springCurve(double response, double dampingFraction);

}  // namespace sparvel
