import QtQuick
import Sparvel.Model
import Sparvel.Look

// The switch between a quick and a deep scan, with a caption that says what the chosen mode does.
Column {
    id: toggle

    required property ReviewModel reviewModel

    readonly property bool deep: reviewModel.deepScan

    objectName: "deepScanToggle"
    spacing: 8
    enabled: !reviewModel.busy

    function choose(on) { reviewModel.deepScan = on }

    Item {
        objectName: "modeSwitch"
        anchors.horizontalCenter: parent.horizontalCenter
        // Faded as a whole while a removal runs and the mode cannot change.
        opacity: toggle.enabled ? 1 : 0.45
        width: segments.implicitWidth + 8
        height: segments.implicitHeight + 8

        GradientShape {
            anchors.fill: parent
            capsule: true
            fill: [Qt.rgba(1, 1, 1, 0.55)]
            rim: [Qt.rgba(1, 1, 1, 0.9)]
            rimWidth: 1
        }
        Row {
            id: segments
            x: 4
            y: 4
            spacing: 4
            ScanModeSegment {
                objectName: "quickSegment"
                text: "Quick Scan"
                symbol: "bolt.fill"
                on: !toggle.deep
                onClicked: toggle.choose(false)
            }
            ScanModeSegment {
                objectName: "deepSegment"
                text: "Deep Scan"
                symbol: "scope"
                on: toggle.deep
                onClicked: toggle.choose(true)
            }
        }
    }

    CrossFadeText {
        objectName: "modeCaption"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(440, implicitWidth)
        text: toggle.deep
              ? "Every folder in your home, plus identical files, multiple versions of a document, leftovers from deleted apps and Mail attachments. Takes longer."
              : "Standard folders, caches, logs and the Trash."
        font: Look.fonts.compactCaption
        color: Look.palette.inkSoft
    }
}
