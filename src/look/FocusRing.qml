import QtQuick
import QtQuick.Templates as T
import Sparvel.Look

// The ring around the control that has keyboard focus. Placed inside a control it follows the
// control's `visualFocus` (focus that came from the keyboard) and hugs its outline 3 points outside.
Rectangle {
    property real gap: 3

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -gap
    visible: (parent as T.Control)?.visualFocus ?? false
    color: "transparent"
    border.width: 2
    border.color: Look.faded(Look.palette.accentDeep, 0.85)
    radius: parent ? Math.min(parent.height / 2 + gap, 999) : 0
    antialiasing: true
    Accessible.ignored: true
}
