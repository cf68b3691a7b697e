import QtQuick
import Sparvel.Look

// The card under a result row: a rounded white fill, stronger while `highlighted`, an optional tint, a
// thin white rim and a soft shadow in the palette's deep accent. Colours follow `highlighted` and
// `tint` with the spring of a toggle when `animated`.
Item {
    id: surface

    property bool highlighted: false
    property color tint: "transparent"
    property bool animated: true

    readonly property int springDuration: Look.springDuration(0.2, 0.85)

    // Drawn from an image every row shares: a list makes a row as it scrolls in.
    StretchedShadow {
        anchors.fill: parent
        color: Look.faded(Look.palette.accentDeep, surface.highlighted ? 0.10 : 0.04)
        shadowRadius: surface.highlighted ? 12 : 6
        offsetY: 4
        shapeRadius: 18
    }
    Rectangle {
        objectName: "rowFill"
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(1, 1, 1, surface.highlighted ? 0.82 : 0.62)
        Behavior on color { enabled: surface.animated; ColorAnimation { duration: surface.springDuration } }
    }
    Rectangle {
        objectName: "rowTint"
        anchors.fill: parent
        radius: 18
        color: Look.faded(surface.tint, 0.25)
        Behavior on color { enabled: surface.animated; ColorAnimation { duration: surface.springDuration } }
    }
    Rectangle {
        anchors.fill: parent
        radius: 18
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.9)
    }
}
