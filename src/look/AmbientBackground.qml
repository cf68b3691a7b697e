import QtQuick
import Sparvel.Look

// The slowly drifting colour field behind every screen: the palette's 3 x 3 mesh whose centre point
// moves while `animated`. Reduce Transparency paints the plain surface colour; Reduce Motion holds still.
Item {
    id: background

    required property bool animated
    // Seconds since 1 January 2001 while the timeline runs, else 0 (view state: read, never written).
    readonly property alias time: clock.seconds

    readonly property bool solid: AccessibilitySettings.reduceTransparency
    readonly property bool timelineRunning: animated && !AccessibilitySettings.reduceMotion && !solid && visible
    readonly property point centre: Qt.point(0.5 + 0.12 * Math.sin(0.6 * time), 0.5 + 0.10 * Math.cos(0.5 * time))


    Rectangle {
        anchors.fill: parent
        visible: background.solid
        color: Look.palette.surface
    }

    AmbientMesh {
        objectName: "mesh"
        anchors.fill: parent
        visible: !background.solid
        colours: Look.palette.mesh
        centre: background.centre
    }

    // The clock ticks on the look's frame grid while the timeline runs, at most 20 times a second (15
    // where the CPU draws), so the background and the orb change in the same frames.
    GridClock {
        id: clock
        property real seconds: 0
        rate: Look.emulatedGraphics ? 15 : 20
        running: background.timelineRunning
        onRunningChanged: seconds = running ? Look.referenceSeconds() : 0
        onTick: (now) => seconds = now
    }
}
