import QtQuick
import Sparvel.Look

// The rounded card behind the window's menus.
Rectangle {
    implicitWidth: 240
    radius: 10
    color: Look.palette.surface
    border.color: Look.faded(Look.palette.inkSoft, 0.18)

    SoftShadow {
        z: -1
        color: Qt.rgba(0, 0, 0, 0.12)
        shadowRadius: 14
        offsetY: 6
        shapeRadius: 10
    }
}
