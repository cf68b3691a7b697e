#include "Spring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sparvel {
namespace {

struct SpringState {
    double position;
    double velocity;
};

// Position and velocity at time t of a unit-mass spring released at 0 towards 1.
SpringState springAt(double omega, double zeta, double t) {
    if (zeta < 1) {
        const double damped = omega * std::sqrt(1 - zeta * zeta);
        const double envelope = std::exp(-zeta * omega * t);
        return {1 - envelope * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t)),
                envelope * omega * omega / damped * std::sin(damped * t)};
    }
    const double envelope = std::exp(-omega * t);
    return {1 - envelope * (1 + omega * t), omega * omega * t * envelope};
}

}  // namespace

SpringCurve springCurve(double response, double dampingFraction) {
    SpringCurve curve;
    if (!(response > 0)) {
        curve.bezier = {0, 1, 0, 1, 1, 1};
        return curve;
    }
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = std::clamp(dampingFraction, 0.05, 1.0);
    const double settle = std::log(1000.0 / std::sqrt(1 - std::min(zeta, 0.99) * std::min(zeta, 0.99))) /
                          (std::min(zeta, 1.0) * omega);
    curve.durationMs = std::max(1, static_cast<int>(std::lround(settle * 1000)));

    // Qt's spline easing holds at most ten segments; placing them closer together early, where the
    // spring moves fastest, keeps the curve within a fraction of a percent of the motion.
    constexpr int segments = 10;
    const auto knot = [](int i) { return std::pow(double(i) / segments, 1.5); };
    SpringState from = springAt(omega, zeta, 0);
    for (int i = 1; i <= segments; ++i) {
        const double x0 = knot(i - 1);
        const double x1 = i == segments ? 1.0 : knot(i);
        SpringState to = springAt(omega, zeta, x1 * settle);
        if (i == segments) to.position = 1;
        // Hermite to Bezier: tangents in normalised time are velocity x duration.
        const double third = (x1 - x0) / 3;
        curve.bezier.insert(curve.bezier.end(), {x0 + third, from.position + from.velocity * settle * third,
                                                 x1 - third, to.position - to.velocity * settle * third, x1,
                                                 to.position});
        from = to;
    }
    return curve;
}

}  // namespace sparvel
