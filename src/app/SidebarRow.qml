import QtQuick
import Sparvel.Look

// One sidebar row: badge, title and, when there is one of at least 1 byte, the size.
Item {
    id: row

    property string symbol
    property color light
    property color deep
    property string title
    // Below 1 (or -1 for none): no size is shown.
    property real bytes: -1
    property bool estimated: false
    property bool selected: false
    property bool keyboardFocus: false
    property bool hovering: false
    readonly property bool iconLifted: hovering

    signal activated()
    signal deselected()

    readonly property string sizeText: bytes >= 1 ? Look.byteCount(bytes, estimated) : ""

    implicitHeight: content.implicitHeight + 6 + 8
    height: implicitHeight

    Accessible.role: Accessible.ListItem
    Accessible.name: sizeText === "" ? title : title + ", " + sizeText
    Accessible.selected: selected
    Accessible.selectable: true

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: row.selected ? Look.faded(Look.palette.accentDeep, 0.16)
             : row.hovering && row.enabled ? Qt.rgba(1, 1, 1, 0.45) : "transparent"
    }
    FocusRing {
        anchors.fill: parent
        radius: 8
        visible: row.selected && row.keyboardFocus
    }

    Row {
        id: content
        x: 6
        y: 7
        width: row.width - 12
        spacing: 10
        opacity: row.enabled ? 1 : 0.5

        IconBadge {
            id: badge
            anchors.verticalCenter: parent.verticalCenter
            symbol: row.symbol
            light: row.light
            deep: row.deep
            size: 28
            rowHovered: row.hovering
        }
        Text {
            id: titleText
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - badge.width - sizeLabel.width - 2 * content.spacing - 4
            text: row.title
            elide: Text.ElideRight
            font: Look.fonts.sidebarLabel
            color: Look.palette.ink
        }
        Text {
            id: sizeLabel
            objectName: "rowSize"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.sizeText !== ""
            width: visible ? implicitWidth : 0
            text: row.sizeText
            font: Look.fonts.compactCaption
            color: Look.palette.inkSoft
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: row.hovering = true
        onExited: row.hovering = false
        onClicked: (mouse) => {
            if (row.selected && (mouse.modifiers & Qt.ControlModifier)) row.deselected()
            else row.activated()
        }
    }
}
