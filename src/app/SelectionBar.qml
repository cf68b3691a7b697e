import QtQuick
import QtQuick.Layouts
import Sparvel.Model
import Sparvel.Look
import Sparvel.App

// Floats at the bottom of the window while anything is selected: how many items and bytes, "Clear" and
// "Review". It slides in from the bottom edge and out again.
Item {
    id: bar

    required property ReviewModel reviewModel
    property bool shown: false

    signal review()

    objectName: "selectionBar"
    implicitWidth: Math.min(620, parent ? parent.width - 32 : 620) + 32
    implicitHeight: card.implicitHeight + 10
    width: implicitWidth
    height: implicitHeight
    visible: opacity > 0
    opacity: shown ? 1 : 0
    Behavior on opacity { SpringNumberAnimation { response: 0.35; dampingFraction: 0.85 } }
    enabled: shown && !reviewModel.busy && reviewModel.phaseName !== "scanning"

    GlassCard {
        id: card
        x: 16
        width: bar.width - 32
        radius: 26
        padding: 14

        RowLayout {
            width: parent.width
            spacing: 14

            Column {
                spacing: 2
                Text {
                    objectName: "selectionCount"
                    text: Shell.localeCount(bar.reviewModel.selectionCount) + " selected"
                    font: Look.fonts.heading
                    color: Look.palette.ink
                }
                Text {
                    objectName: "selectionSize"
                    text: Look.byteCount(bar.reviewModel.selectionBytes, bar.reviewModel.selectionHasEstimates) // qmllint disable type
                    font: Look.fonts.compactCaption
                    color: Look.palette.inkSoft
                }
            }
            Item { Layout.fillWidth: true }
            PillButton {
                objectName: "clearButton"
                text: "Clear"
                variant: "secondary"
                onClicked: bar.reviewModel.clearSelection()
                FocusRing {}
            }
            PillButton {
                objectName: "reviewButton"
                text: "Review"
                symbol: "checklist"
                onClicked: bar.review()
                FocusRing {}
            }
        }
    }
}
