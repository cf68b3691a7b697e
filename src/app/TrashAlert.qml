import QtQuick
import QtQuick.Controls
import Sparvel.Model
import Sparvel.Look
import Sparvel.App

// "Empty the Trash?": shown while the model holds a count to confirm. Any way of closing it clears that
// count; only "Empty Trash" empties.
Dialog {
    id: alert

    required property ReviewModel reviewModel

    readonly property var count: reviewModel.trashToConfirm
    readonly property bool pending: count !== undefined && count !== null
    readonly property string message: pending ? Shell.trashAlertMessage(count) : ""

    objectName: "trashAlert"
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: 400
    padding: 24
    topPadding: 22
    title: "Empty the Trash?"

    onPendingChanged: if (pending) open(); else close()
    Component.onCompleted: if (pending) open()
    onClosed: if (pending) reviewModel.trashToConfirm = null

    background: Rectangle {
        radius: 16
        color: Look.palette.surface
        border.color: Qt.rgba(1, 1, 1, 0.9)
        border.width: 1
        SoftShadow {
            z: -1
            color: Qt.rgba(0, 0, 0, 0.18)
            shadowRadius: 24
            offsetY: 10
            shapeRadius: 16
        }
    }

    header: Column {
        topPadding: 24
        leftPadding: 24
        rightPadding: 24
        spacing: 12
        SymbolText {
            symbol: "trash.fill"
            size: 34
            color: Look.palette.accentDeep
        }
        Text {
            objectName: "alertTitle"
            width: alert.width - 48
            text: alert.title
            wrapMode: Text.Wrap
            font: Look.fonts.alertTitle
            color: Look.palette.ink
        }
    }

    contentItem: Text {
        objectName: "alertMessage"
        text: alert.message
        wrapMode: Text.Wrap
        font: Look.fonts.body
        color: Look.palette.ink
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        rightPadding: 24
        bottomPadding: 22
        spacing: 10
        PillButton {
            objectName: "alertCancel"
            text: "Cancel"
            variant: "secondary"
            onClicked: alert.close()
            FocusRing {}
        }
        PillButton {
            objectName: "alertEmpty"
            text: "Empty Trash"
            variant: "destructive"
            onClicked: {
                alert.reviewModel.emptyTrash()
                alert.close()
            }
            FocusRing {}
        }
    }
}
