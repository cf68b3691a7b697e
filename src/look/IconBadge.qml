import QtQuick
import Sparvel.Look

// A rounded-square gradient tile with a white symbol. It lifts (grows, rises, deepens its shadow) while
// the row or tile around it is hovered: an ancestor with a `iconLifted` property says so. Badges smaller
// than 26 points never lift.
Item {
    id: badge

    property string symbol: ""
    property color light: "white"
    property color deep: "gray"
    property real size: 38
    property bool rowHovered: liftedByAncestor()

    readonly property bool lifted: rowHovered && size >= 26
    readonly property bool moving: lifted && !AccessibilitySettings.reduceMotion
    readonly property real corner: 0.3 * size

    function liftedByAncestor() {
        for (let item = parent; item; item = item.parent) {
            if (item.iconLifted !== undefined) return item.iconLifted
        }
        return false
    }

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Item {
        id: tile
        anchors.fill: parent
        scale: badge.moving ? 1.12 : 1
        transform: Translate {
            y: badge.moving ? -0.05 * badge.size : 0
            Behavior on y { SpringNumberAnimation { response: 0.32; dampingFraction: 0.62 } }
        }

        Behavior on scale { SpringNumberAnimation { response: 0.32; dampingFraction: 0.62 } }

        SoftShadow {
            objectName: "badgeShadow"
            color: Look.faded(badge.deep, badge.lifted ? 0.5 : 0.35)
            shadowRadius: (badge.lifted ? 0.32 : 0.2) * badge.size
            offsetY: (badge.lifted ? 0.2 : 0.1) * badge.size
            shapeRadius: badge.corner
            Behavior on shadowRadius { SpringNumberAnimation { response: 0.32; dampingFraction: 0.62 } }
            Behavior on offsetY { SpringNumberAnimation { response: 0.32; dampingFraction: 0.62 } }
        }
        GradientShape {
            anchors.fill: parent
            radius: badge.corner
            fill: [badge.light, badge.deep]
        }
        GradientShape {
            objectName: "badgeGloss"
            anchors.fill: parent
            inset: 1.5
            radius: badge.corner
            fillStops: [{ position: 0, color: Qt.rgba(1, 1, 1, badge.lifted ? 0.75 : 0.55) },
                        { position: 0.5, color: Qt.rgba(1, 1, 1, 0) }]
            fillFrom: Qt.point(0, 0)
            fillTo: Qt.point(0, 1)
        }
        GradientShape {
            anchors.fill: parent
            radius: badge.corner
            rim: [Qt.rgba(1, 1, 1, badge.lifted ? 0.9 : 0.65)]
            rimWidth: 1
        }

        Item {
            anchors.fill: parent
            scale: badge.moving ? 1.06 : 1
            Behavior on scale { SpringNumberAnimation { response: 0.32; dampingFraction: 0.62 } }
            SymbolText {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 1
                symbol: badge.symbol
                size: 0.44 * badge.size
                color: Look.faded(badge.deep, 0.6)
            }
            SymbolText {
                objectName: "badgeSymbol"
                anchors.centerIn: parent
                symbol: badge.symbol
                size: 0.44 * badge.size
            }
        }
    }
}
