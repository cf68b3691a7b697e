import QtQuick

// A text that cross-fades when it changes: `text` is always the current one; the one it replaced fades
// out above it while the new one fades in.
Item {
    id: crossFade

    property string text
    property font font
    property color color
    property int horizontalAlignment: Text.AlignHCenter
    property real duration: 250

    implicitWidth: current.implicitWidth
    implicitHeight: current.implicitHeight
    height: current.height
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    onTextChanged: {
        fade.stop()
        previous.text = current.shownText
        current.shownText = text
        previous.opacity = 1
        current.opacity = 0
        fade.start()
    }

    Text {
        id: current
        property string shownText: crossFade.text
        width: crossFade.width
        text: shownText
        font: crossFade.font
        color: crossFade.color
        wrapMode: Text.Wrap
        horizontalAlignment: crossFade.horizontalAlignment
        Accessible.ignored: true
    }
    Text {
        id: previous
        width: crossFade.width
        opacity: 0
        visible: opacity > 0
        font: crossFade.font
        color: crossFade.color
        wrapMode: Text.Wrap
        horizontalAlignment: crossFade.horizontalAlignment
        Accessible.ignored: true
    }
    ParallelAnimation {
        id: fade
        NumberAnimation { target: current; property: "opacity"; to: 1; duration: crossFade.duration; easing.type: Easing.InOutQuad }
        NumberAnimation { target: previous; property: "opacity"; to: 0; duration: crossFade.duration; easing.type: Easing.InOutQuad }
    }
}
