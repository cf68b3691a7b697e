import QtQuick
import Sparvel.Look
import QtQuick.Shapes

// The small white laptop in the idle orb's centre. Its lid turns back on its hinge as `focus` grows.
Item {
    id: laptop

    property real laptopWidth: 80
    property real lineWidth: 2
    // 0 relaxed, 1 fully focused; clamped.
    property real focusLevel: 0
    property real maxNarrowing: 0.42

    readonly property real clampedFocus: Math.min(Math.max(focusLevel, 0), 1)
    readonly property real lidAngle: -80 * clampedFocus * maxNarrowing
    readonly property real screenWidth: 0.8 * laptopWidth
    readonly property real screenHeight: 0.54 * laptopWidth
    readonly property real baseHeight: 2.6 * lineWidth

    implicitWidth: laptopWidth
    implicitHeight: screenHeight + baseHeight
    width: implicitWidth
    height: implicitHeight
    Accessible.ignored: true

    Item {
        id: lid
        objectName: "laptopLid"
        x: (laptop.laptopWidth - width) / 2
        width: laptop.screenWidth
        height: laptop.screenHeight
        transform: Matrix4x4 {
            matrix: Look.perspectiveTurn(0, laptop.lidAngle, Qt.point(lid.width / 2, lid.height),
                                         Math.max(lid.width, lid.height) / 0.45)
        }

        Rectangle {
            anchors.fill: parent
            radius: 0.06 * laptop.laptopWidth
            antialiasing: true
            color: Qt.rgba(1, 1, 1, 0.14)
            border.color: "white"
            border.width: laptop.lineWidth
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 0.12 * laptop.laptopWidth
            height: 1.6 * laptop.lineWidth
            radius: height / 2
            antialiasing: true
            color: "white"
        }
    }

    Item {
        id: base
        y: laptop.screenHeight
        width: laptop.laptopWidth
        height: laptop.baseHeight
        readonly property real bottomCorner: Math.min(0.05 * laptop.laptopWidth, height / 2)

        // Drawn once into a multisampled layer with a margin around the outline, so its smoothed edge
        // stays inside the layer and is not cut by the layer's own edge when the core turns.
        Shape {
            id: baseShape
            readonly property real m: 2
            readonly property real l: laptop.lineWidth
            readonly property real r: base.bottomCorner
            anchors.fill: parent
            anchors.margins: -m
            layer.enabled: true
            layer.samples: 4
            layer.smooth: true
            ShapePath {
                fillColor: "white"
                strokeColor: "transparent"
                strokeWidth: 0
                startX: baseShape.m + baseShape.l; startY: baseShape.m
                PathLine { x: baseShape.m + base.width - baseShape.l; y: baseShape.m }
                PathArc { x: baseShape.m + base.width; y: baseShape.m + baseShape.l; radiusX: baseShape.l; radiusY: baseShape.l }
                PathLine { x: baseShape.m + base.width; y: baseShape.m + base.height - baseShape.r }
                PathArc {
                    x: baseShape.m + base.width - baseShape.r; y: baseShape.m + base.height
                    radiusX: baseShape.r; radiusY: baseShape.r
                }
                PathLine { x: baseShape.m + baseShape.r; y: baseShape.m + base.height }
                PathArc {
                    x: baseShape.m; y: baseShape.m + base.height - baseShape.r
                    radiusX: baseShape.r; radiusY: baseShape.r
                }
                PathLine { x: baseShape.m; y: baseShape.m + baseShape.l }
                PathArc { x: baseShape.m + baseShape.l; y: baseShape.m; radiusX: baseShape.l; radiusY: baseShape.l }
            }
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 0.16 * laptop.laptopWidth
            height: 0.9 * laptop.lineWidth
            radius: height / 2
            antialiasing: true
            color: Qt.rgba(1, 1, 1, 0.45)
        }
    }
}
