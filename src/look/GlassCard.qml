import QtQuick
import Sparvel.Look

// A frosted rounded card behind a block of content, `padding` away from the card's edge on every side.
Item {
    id: card

    property real radius: 20
    property real padding: 12
    default property alias content: holder.data

    readonly property bool solid: AccessibilitySettings.reduceTransparency

    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding

    SoftShadow {
        color: Look.faded(Look.palette.accentDeep, 0.10)
        shadowRadius: 24; offsetY: 12; shapeRadius: card.radius
    }
    SoftShadow {
        color: Qt.rgba(0, 0, 0, 0.03)
        shadowRadius: 2; offsetY: 1; shapeRadius: card.radius
    }

    // The material: a translucent frosted fill, or the plain surface under Reduce Transparency.
    GradientShape {
        objectName: "cardMaterial"
        anchors.fill: parent
        radius: card.radius
        fill: [card.solid ? Look.palette.surface : Look.faded(Look.palette.surface, 0.45)]
    }
    GradientShape {
        objectName: "cardSheen"
        anchors.fill: parent
        visible: !card.solid
        radius: card.radius
        fill: [Qt.rgba(1, 1, 1, 0.72), Qt.rgba(1, 1, 1, 0.38)]
    }
    GradientShape {
        objectName: "cardRim"
        anchors.fill: parent
        radius: card.radius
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
