import QtQuick
import Sparvel.Look
import QtQuick.Shapes

// The slowly drifting colour field behind every screen: the palette's 3 x 3 mesh whose centre point
// moves while `animated`. Reduce Transparency paints the plain surface colour; Reduce Motion holds still.
Item {
    id: background

    property bool animated: false
    // Seconds since 1 January 2001 while the timeline runs, else 0.
    property real time: 0

    readonly property bool solid: AccessibilitySettings.reduceTransparency
    readonly property bool timelineRunning: animated && !AccessibilitySettings.reduceMotion && !solid && visible
    readonly property point centre: Qt.point(0.5 + 0.12 * Math.sin(0.6 * time), 0.5 + 0.10 * Math.cos(0.5 * time))
    readonly property bool meshDrawn: !solid && GraphicsInfo.api !== GraphicsInfo.Software

    onTimelineRunningChanged: time = timelineRunning ? Look.referenceSeconds() : 0

    Rectangle {
        anchors.fill: parent
        visible: background.solid
        color: Look.palette.surface
    }

    // The mesh is drawn at a quarter of the size and scaled up smoothly: a gradient this soft loses
    // nothing, and the shader runs for a sixteenth of the pixels.
    ShaderEffect {
        objectName: "mesh"
        readonly property real reduction: 4
        width: Math.ceil(background.width / reduction)
        height: Math.ceil(background.height / reduction)
        scale: reduction
        transformOrigin: Item.TopLeft
        layer.enabled: visible
        layer.smooth: true
        visible: background.meshDrawn
        readonly property var mesh: Look.palette.mesh
        property point centre: background.centre
        property color c0: mesh[0]
        property color c1: mesh[1]
        property color c2: mesh[2]
        property color c3: mesh[3]
        property color c4: mesh[4]
        property color c5: mesh[5]
        property color c6: mesh[6]
        property color c7: mesh[7]
        property color c8: mesh[8]
        fragmentShader: "qrc:/Sparvel/Look/shaders/AmbientMesh.frag.qsb"
    }

    // Where no shader can run: the centre colour with the top-right and bottom-left colours glowing in
    // from their corners. Nothing here moves.
    Rectangle {
        id: fallback
        anchors.fill: parent
        visible: !background.solid && !background.meshDrawn
        color: Look.palette.mesh[4]

        component CornerGlow: Shape {
            id: glow
            property color glowColor
            property real cornerX: 0
            property real cornerY: 0
            anchors.fill: parent
            ShapePath {
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: glow.cornerX; centerY: glow.cornerY; centerRadius: 600
                    focalX: glow.cornerX; focalY: glow.cornerY; focalRadius: 10
                    GradientStop { position: 0; color: glow.glowColor }
                    GradientStop { position: 1; color: Look.faded(glow.glowColor, 0) }
                }
                startX: 0; startY: 0
                PathLine { x: glow.width; y: 0 }
                PathLine { x: glow.width; y: glow.height }
                PathLine { x: 0; y: glow.height }
                PathLine { x: 0; y: 0 }
            }
        }

        CornerGlow { glowColor: Look.palette.mesh[2]; cornerX: fallback.width; cornerY: 0 }
        CornerGlow { glowColor: Look.palette.mesh[6]; cornerX: 0; cornerY: fallback.height }
    }

    // The clock ticks with the frames while the timeline runs; the picture changes at most 24 times a
    // second.
    FrameAnimation {
        running: background.timelineRunning
        onTriggered: {
            const now = Look.referenceSeconds()
            if (now - background.time >= 1 / 24) background.time = now
        }
    }
}
