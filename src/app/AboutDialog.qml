import QtQuick
import QtQuick.Controls
import Sparvel.Look

// The application menu's "About Sparvel": the name and version, closed by "OK", Return or Escape.
Dialog {
    id: about
    objectName: "aboutDialog"
    modal: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    padding: 28

    background: Rectangle {
        radius: 16
        color: Look.palette.surface
        border.color: Qt.rgba(1, 1, 1, 0.9)
    }

    contentItem: Column {
        spacing: 6
        focus: true
        Keys.onReturnPressed: about.close()
        Keys.onEnterPressed: about.close()
        IconBadge {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "sparkles"
            light: Look.faded(Look.palette.accent, 0.7)
            deep: Look.palette.accentDeep
            size: 56
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 8
            text: "Sparvel"
            font: Look.fonts.sheetTitle
            color: Look.palette.ink
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Review files & free up space"
            font: Look.fonts.body
            color: Look.palette.inkSoft
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Version %1").arg(Qt.application.version)
            font: Look.fonts.compactCallout
            color: Look.palette.inkSoft
        }
        Item { width: 1; height: 10 }
        PillButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "OK"
            onClicked: about.close()
            FocusRing {}
        }
    }
}
