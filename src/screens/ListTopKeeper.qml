import QtQuick

// Keeps a list that is shown from its top at its top when its header changes height: the header's
// texts wrap only once it has been laid out, which can happen after the list placed its first rows.
// Target: the list.
Connections {
    property real shownOriginY: 0

    function onOriginYChanged() {
        const list = target as Flickable
        if (!list.moving && list.contentY === shownOriginY - list.topMargin)
            list.contentY = list.originY - list.topMargin
        shownOriginY = list.originY
    }
}
