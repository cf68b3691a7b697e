#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "Spring.h"

namespace sparvel {

// A number that follows its target like an interactive spring (SpringMotion) for QML. It does not tick
// by itself: FollowingSpring.qml advances it from a FrameAnimation that runs only while it moves.
class SpringFollower : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(double target READ target NOTIFY valueChanged)
    Q_PROPERTY(bool moving READ moving NOTIFY movingChanged)

public:
    explicit SpringFollower(QObject* parent = nullptr) : QObject(parent) {}

    double value() const { return motion_.value(); }
    double target() const { return motion_.target(); }
    bool moving() const { return motion_.moving(); }

    // Heads for `target` keeping the current velocity; the spring's parameters blend in over
    // `blendSeconds`.
    Q_INVOKABLE void animateTo(double target, double response, double dampingFraction, double blendSeconds = 0);
    // Puts the value at `value` at once, at rest.
    Q_INVOKABLE void jumpTo(double value);
    // Moves on by `seconds` (a frame's time).
    Q_INVOKABLE void advance(double seconds);

signals:
    void valueChanged();
    void movingChanged();

private:
    void announce(double oldValue, bool wasMoving);

    SpringMotion motion_;
};

}  // namespace sparvel
