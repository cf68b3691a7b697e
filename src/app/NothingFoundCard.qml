import QtQuick
import Qt5Compat.GraphicalEffects as Effects
import Sparvel.Look

// After a scan that found nothing worth removing.
GlassCard {
    objectName: "nothingFoundCard"
    radius: 24
    padding: 20

    Column {
        width: parent.width
        spacing: 8
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: seal.implicitWidth
            height: seal.implicitHeight
            SymbolText {
                id: seal
                visible: false
                symbol: "checkmark.seal.fill"
                size: 30
            }
            Effects.LinearGradient {
                anchors.fill: parent
                source: seal
                start: Qt.point(0, 0)
                end: Qt.point(width, height)
                gradient: Gradient {
                    GradientStop { position: 0; color: Look.palette.accent }
                    GradientStop { position: 1; color: Look.palette.accentDeep }
                }
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Nothing worth removing turned up."
            font: Look.fonts.headline
            color: Look.palette.ink
        }
    }
}
