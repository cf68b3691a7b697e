import QtQuick
import Sparvel.Look

// A number animation that moves like a spring of the given response (seconds) and damping fraction.
NumberAnimation {
    property real response: 0.5
    property real dampingFraction: 0.85
    readonly property var springCurve: Look.spring(response, dampingFraction)

    duration: springCurve.duration
    easing.bezierCurve: springCurve.curve
}
