import QtQuick
import QtQuick.Controls
import Sparvel.Look

// The application menu's "About Sparvel": the name and version.
Dialog {
    id: about
    modal: true
    anchors.centerIn: Overlay.overlay
    title: qsTr("About Sparvel")
    standardButtons: Dialog.Ok

    Column {
        spacing: 6
        Text {
            text: "Sparvel"
            font: Look.roundedFont(20, Font.Bold)
            color: Look.palette.ink
        }
        Text {
            text: qsTr("Version %1").arg(Qt.application.version)
            color: Look.palette.inkSoft
        }
        Text {
            text: "Review files & free up space"
            color: Look.palette.inkSoft
        }
    }
}
