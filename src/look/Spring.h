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

namespace sparvel {

// A spring's character: response (seconds per undamped oscillation) and damping fraction.
struct SpringParameters {
    double response = 0.5;
    double dampingFraction = 0.85;
};

// A value that follows a target like an interactive spring: a new target, also while it moves, keeps
// the value and its velocity, and a change of the spring's parameters blends in over a blend
// duration. Advancing solves the spring exactly over each step, so the motion does not depend on the
// frame rate.
class SpringMotion {
public:
    // Heads for `target` with `parameters`, blending from the current parameters over `blendSeconds`.
    void retarget(double target, SpringParameters parameters, double blendSeconds = 0);
    // Puts the value at `value`, at rest there.
    void jumpTo(double value);
    // Moves on by `seconds`; returns whether it still moves. Settles on the target (exactly) once it is
    // within a ten-thousandth of it and nearly still.
    bool advance(double seconds);

    double value() const { return value_; }
    double velocity() const { return velocity_; }
    double target() const { return target_; }
    bool moving() const { return moving_; }

private:
    SpringParameters current() const;

    double value_ = 0;
    double velocity_ = 0;
    double target_ = 0;
    bool moving_ = false;
    SpringParameters from_;
    SpringParameters to_;
    double blendSeconds_ = 0;
    double blendElapsed_ = 0;
};

}  // namespace sparvel
