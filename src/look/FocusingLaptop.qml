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
            color: "white"
        }
    }

    Item {
        id: base
        y: laptop.screenHeight
        width: laptop.laptopWidth
        height: laptop.baseHeight
        readonly property real bottomCorner: Math.min(0.05 * laptop.laptopWidth, height / 2)

        Shape {
            anchors.fill: parent
            layer.enabled: true
            layer.samples: 4
            layer.smooth: true
            ShapePath {
                fillColor: "white"
                strokeColor: "transparent"
                strokeWidth: 0
                startX: laptop.lineWidth; startY: 0
                PathLine { x: base.width - laptop.lineWidth; y: 0 }
                PathArc { x: base.width; y: laptop.lineWidth; radiusX: laptop.lineWidth; radiusY: laptop.lineWidth }
                PathLine { x: base.width; y: base.height - base.bottomCorner }
                PathArc {
                    x: base.width - base.bottomCorner; y: base.height
                    radiusX: base.bottomCorner; radiusY: base.bottomCorner
                }
                PathLine { x: base.bottomCorner; y: base.height }
                PathArc {
                    x: 0; y: base.height - base.bottomCorner
                    radiusX: base.bottomCorner; radiusY: base.bottomCorner
                }
                PathLine { x: 0; y: laptop.lineWidth }
                PathArc { x: laptop.lineWidth; y: 0; radiusX: laptop.lineWidth; radiusY: laptop.lineWidth }
            }
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 0.16 * laptop.laptopWidth
            height: 0.9 * laptop.lineWidth
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.45)
        }
    }
}
