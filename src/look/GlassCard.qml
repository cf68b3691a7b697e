import QtQuick
import Sparvel.Look

// A frosted rounded card behind a block of content, `padding` away from the card's edge on every side.
Item {
    id: card

    required property real radius
    required property real padding
    default property alias content: holder.data

    readonly property bool solid: AccessibilitySettings.reduceTransparency

    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding

    // Every layer of the card in one painted item: two shadows, the material (a translucent frosted fill,
    // or the plain surface under Reduce Transparency) with its sheen, and the rim.
    GradientShape {
        objectName: "cardMaterial"
        anchors.fill: parent
        anchors.margins: -bleed
        radius: card.radius
        shadows: [{ color: Look.faded(Look.palette.accentDeep, 0.10), radius: 24, x: 0, y: 12 },
                  { color: Qt.rgba(0, 0, 0, 0.03), radius: 2, x: 0, y: 1 }]
        fill: [card.solid ? Look.palette.surface : Look.faded(Look.palette.surface, 0.45)]
        overlay: card.solid ? [] : [Qt.rgba(1, 1, 1, 0.72), Qt.rgba(1, 1, 1, 0.38)]
        overlayFrom: Qt.point(0, 0)
        overlayTo: Qt.point(1, 1)
        rim: ["white", Qt.rgba(1, 1, 1, 0.25), Look.faded(Look.palette.accent, 0.18)]
        rimWidth: 1
    }

    Item {
        id: holder
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        height: card.height - 2 * card.padding
    }
}
