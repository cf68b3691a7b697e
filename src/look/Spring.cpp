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

namespace sparvel {
namespace {

constexpr double restDistance = 1e-4;

// The offset from the target and the velocity after `t` seconds of a unit-mass spring.
SpringState offsetAfter(double offset, double velocity, SpringParameters spring, double t) {
    const double omega = 2 * std::numbers::pi / std::max(spring.response, 1e-3);
    const double zeta = std::clamp(spring.dampingFraction, 0.0, 1.0);
    if (zeta < 1) {
        const double damped = omega * std::sqrt(1 - zeta * zeta);
        const double envelope = std::exp(-zeta * omega * t);
        const double a = offset;
        const double b = (velocity + zeta * omega * offset) / damped;
        const double c = std::cos(damped * t);
        const double s = std::sin(damped * t);
        return {envelope * (a * c + b * s),
                envelope * ((b * damped - zeta * omega * a) * c - (a * damped + zeta * omega * b) * s)};
    }
    const double envelope = std::exp(-omega * t);
    const double b = velocity + omega * offset;
    return {envelope * (offset + b * t), envelope * (b - omega * (offset + b * t))};
}

}  // namespace

SpringParameters SpringMotion::current() const {
    if (blendElapsed_ >= blendSeconds_) return to_;
    const double share = blendElapsed_ / blendSeconds_;
    return {from_.response + (to_.response - from_.response) * share,
            from_.dampingFraction + (to_.dampingFraction - from_.dampingFraction) * share};
}

void SpringMotion::retarget(double target, SpringParameters parameters, double blendSeconds) {
    from_ = moving_ ? current() : parameters;
    to_ = parameters;
    blendSeconds_ = std::max(blendSeconds, 0.0);
    blendElapsed_ = 0;
    target_ = target;
    moving_ = value_ != target_ || velocity_ != 0;
}

void SpringMotion::jumpTo(double value) {
    value_ = target_ = value;
    velocity_ = 0;
    moving_ = false;
}

bool SpringMotion::advance(double seconds) {
    if (!moving_ || !(seconds > 0)) return moving_;
    // Parameters that blend change along the step: take it in small pieces while they do.
    double left = seconds;
    while (left > 0) {
        const double piece = blendElapsed_ < blendSeconds_ ? std::min(left, 1.0 / 240) : left;
        const SpringState next = offsetAfter(value_ - target_, velocity_, current(), piece);
        value_ = target_ + next.position;
        velocity_ = next.velocity;
        blendElapsed_ += piece;
        left -= piece;
    }
    if (std::abs(value_ - target_) < restDistance && std::abs(velocity_) < restDistance * 10) jumpTo(target_);
    return moving_;
}

}  // namespace sparvel
