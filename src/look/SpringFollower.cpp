/*
 * Wraps a SpringMotion for QML: each operation notes the value and moving state, changes the
 * motion, then has announce signal what differs.
 */
#include "SpringFollower.h"

namespace sparvel {

// Called after the motion has changed, so handlers read the new state; a step that changes neither
// emits nothing.
void SpringFollower::announce(double oldValue, bool wasMoving) {
    if (motion_.value() != oldValue) emit valueChanged();
    if (motion_.moving() != wasMoving) emit movingChanged();
}

void SpringFollower::animateTo(double target, double response, double dampingFraction, double blendSeconds) {
    const double oldValue = value();
    const bool wasMoving = moving();
    motion_.retarget(target, {response, dampingFraction}, blendSeconds);
    announce(oldValue, wasMoving);
}

void SpringFollower::jumpTo(double value) {
    const double oldValue = this->value();
    const bool wasMoving = moving();
    motion_.jumpTo(value);
    announce(oldValue, wasMoving);
}

void SpringFollower::advance(double seconds) {
    const double oldValue = value();
    const bool wasMoving = moving();
    motion_.advance(seconds);
    announce(oldValue, wasMoving);
}

}  // namespace sparvel
