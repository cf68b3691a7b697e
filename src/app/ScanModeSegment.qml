import QtQuick
import QtQuick.Templates as T
import Sparvel.Look

// One half of the quick/deep switch: a symbol and a title on a capsule that is filled while `on`.
T.AbstractButton {
    id: segment

    property string symbol
    property bool on: false

    property bool hovering: false
    // A disabled segment does not answer the pointer, though it may have been under it.
    readonly property bool answering: hovering && enabled
    readonly property bool lifted: answering && !AccessibilitySettings.reduceMotion
    readonly property color labelColor: on ? "white" : Look.palette.ink

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    onHoveredChanged: hovering = hovered
    leftPadding: 14
    rightPadding: 14
    topPadding: 7
    bottomPadding: 7
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    containmentMask: capsule

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: on
    Accessible.selected: on

    contentItem: Row {
        spacing: 6
        scale: segment.lifted ? 1.06 : 1
        Behavior on scale { SpringNumberAnimation { response: 0.32; dampingFraction: 0.62 } }
        SymbolText {
            anchors.verticalCenter: parent.verticalCenter
            symbol: segment.symbol
            size: 15
            color: segment.labelColor
            scale: segment.lifted ? 1.18 : 1
            Behavior on scale { SpringNumberAnimation { response: 0.32; dampingFraction: 0.62 } }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: segment.text
            font: Look.fonts.subheadline
            color: segment.labelColor
        }
    }

    background: Item { // qmllint disable deferred-property-id
        opacity: segment.on || segment.answering ? 1 : 0
        Behavior on opacity { SpringNumberAnimation { response: 0.32; dampingFraction: 0.62 } }
        SoftShadow {
            color: Look.faded(Look.palette.accentDeep, segment.on ? (segment.answering ? 0.45 : 0) : 0.15)
            shadowRadius: segment.on ? 10 : 8
            offsetY: segment.on ? 5 : 4
            shapeRadius: height / 2
            Behavior on color { ColorAnimation { duration: 250 } }
        }
        GradientShape {
            id: capsule
            anchors.fill: parent
            capsule: true
            fill: [segment.on ? Look.palette.accentDeep : Qt.rgba(1, 1, 1, 0.9)]
        }
    }

    FocusRing {}
}
