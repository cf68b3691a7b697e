import QtQuick
import QtQuick.Controls
import Sparvel.Model
import Sparvel.Look
import Sparvel.App

// Stands in for a sheet of the result screens until they exist: a modal card with its title and
// "Done". It opens itself; closing it in any way tells the root view.
Dialog {
    id: sheet

    property ReviewModel reviewModel

    modal: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: 460
    padding: 24
    standardButtons: Dialog.Ok
    Component.onCompleted: open()

    background: Rectangle {
        radius: 16
        color: Look.palette.surface
    }

    contentItem: Text {
        text: sheet.reviewModel ? Shell.itemCount(sheet.reviewModel.selectionCount) + " selected" : ""
        font: Look.textFont(13, Font.Normal)
        color: Look.palette.ink
    }
}
