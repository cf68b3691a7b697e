pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Sparvel.Look
import Sparvel.Model
import Sparvel.Screens

// The items of one group, found by id in the model on every change, so it follows the group live.
// It remembers the last version it saw; when the group disappears it shows "All cleared" and asks to
// leave (`leaveRequested`), as its back button does. A set of copies or versions offers Compare.
ListScreen {
    id: screen

    required property ReviewModel reviewModel
    required property string groupID
    // Whether the compare sheet is shown.
    property bool comparing: false
    // The name and kind of the last live version of the group; null before one was seen.
    property var lastSeen: null

    signal leaveRequested()

    readonly property bool live: group.found
    readonly property string shownName: live ? group.name : lastSeen ? lastSeen.name : "Cache"
    readonly property string shownKind: live ? group.kind : lastSeen ? lastSeen.kind : "caches"
    readonly property bool shownIsCopyGroup: Kinds.isCopyKind(shownKind)
    // The watched value: the live group's item count, -1 while it is absent.
    readonly property int watchedCount: live ? group.totalCount : -1
    property bool watching: false
    readonly property CompareSheet compareSheet: compareLoader.item as CompareSheet

    title: live || lastSeen ? shownName : "Cache"
    canGoBack: StackView.index > 0
    onBackRequested: screen.leave()
    model: group
    enabled: !reviewModel.busy

    function record() { lastSeen = live ? { name: group.name, kind: group.kind } : lastSeen }
    function leave() {
        // An open sheet is closed first: a popup destroyed while open leaves its dimmer behind.
        if (compareSheet) compareSheet.close()
        leaveRequested()
    }

    Component.onCompleted: {
        if (live) record()
        watching = true
    }
    onWatchedCountChanged: {
        if (!watching) return
        if (live) record()
        else leave()
    }

    GroupItemsModel {
        id: group
        model: screen.reviewModel
        groupID: screen.groupID
        query: screen.query
    }

    headerCard: KindHeader {
        objectName: "kindHeader"
        kind: screen.shownKind
        bytes: screen.live ? group.bytes : 0 // qmllint disable type
        itemCount: screen.live ? group.totalCount : 0
        removableCount: screen.live ? group.removableCount : 0
        allSelected: group.allSelected
        allowsSelectAll: !(screen.live || screen.lastSeen) || !screen.shownIsCopyGroup
        titleOverride: screen.title
        hasKeepNewestGroups: false
        hasGroup: screen.live
        groupIsCopy: group.isCopyGroup
        onCompareRequested: screen.comparing = true
        onKeepNewestRequested: group.selectAllButNewest()
        onSelectAllRequested: selected => group.setAllSelected(selected)
    }

    footerCard: Item {
        height: cleared.visible ? cleared.height + 40 : 0
        ContentUnavailable {
            id: cleared
            objectName: "allCleared"
            y: 40
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !screen.live
            title: "All cleared"
            symbol: "checkmark.seal"
        }
    }

    delegate: ItemRow {
        required property int index
        width: screen.columnWidth
        onToggleRequested: group.toggle(index)
    }

    // A new sheet each time it opens, made from its file: Qt 6.4 will not load a bound inline component.
    Loader {
        id: compareLoader
        active: screen.comparing
        onLoaded: screen.compareSheet.open()
        Component.onCompleted: setSource("CompareSheet.qml", { reviewModel: screen.reviewModel, groupID: screen.groupID })
    }
    Connections {
        target: screen.compareSheet
        function onClosed() { screen.comparing = false }
    }
}
