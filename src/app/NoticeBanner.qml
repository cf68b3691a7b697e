import QtQuick
import Sparvel.Model
import Sparvel.Look

// Shows the model's notice at the top of the window until it is tapped or `dismissAfter` passes. Each
// new text gets its own full wait; the same text set again keeps the wait it had. The banner appears at
// once and leaves with a move to the top edge and a fade.
Item {
    id: banner

    required property ReviewModel reviewModel
    // Milliseconds a notice stays. Tests shorten it.
    property int dismissAfter: 4000

    readonly property string notice: reviewModel.notice
    readonly property bool shown: notice !== ""
    property string shownText: ""

    objectName: "noticeBanner"
    implicitWidth: card.implicitWidth + 40
    implicitHeight: card.implicitHeight + 12
    visible: slide.progress > 0
    z: 10

    function dismiss() {
        if (banner.reviewModel.notice !== "") banner.reviewModel.notice = ""
    }

    onNoticeChanged: {
        if (notice === "") {
            wait.stop()
            slide.leave()
        } else {
            shownText = notice
            slide.enter()
            wait.restart()
        }
    }
    Component.onCompleted: if (shown) { shownText = notice; slide.enter(); wait.restart() }

    Timer {
        id: wait
        objectName: "noticeWait"
        interval: banner.dismissAfter
        onTriggered: banner.dismiss()
    }

    // 1 shown, 0 gone (moved up out of sight and faded).
    QtObject {
        id: slide
        property real progress: 0
        function enter() { leaving.stop(); progress = 1 }
        function leave() { leaving.restart() }
    }
    NumberAnimation {
        id: leaving
        target: slide
        property: "progress"
        to: 0
        duration: 350
        easing.type: Easing.InOutQuad
    }

    GlassCard {
        id: card
        x: 20
        y: 12 - (1 - slide.progress) * (height + 12)
        opacity: slide.progress
        radius: 20
        padding: 12

        Row {
            spacing: 8
            SymbolText {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "checkmark.seal.fill"
                size: 17
                color: Look.palette.accentDeep
            }
            Text {
                id: label
                objectName: "noticeText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, banner.parent ? banner.parent.width - 120 : implicitWidth)
                text: banner.shownText
                wrapMode: Text.Wrap
                font: Look.fonts.subheadline
                color: Look.palette.ink
            }
        }
    }
    MouseArea {
        objectName: "noticeTapArea"
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        enabled: banner.shown
        onClicked: banner.dismiss()
    }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: shownText
}
