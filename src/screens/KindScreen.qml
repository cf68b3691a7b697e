import QtQuick
import QtQuick.Controls
import Sparvel.Look
import Sparvel.Model
import Sparvel.Screens

// What a scan found for one kind: the header card, then one row per item, or one row per group for a
// grouped kind that has groups, narrowed by the search text. A group row asks for the group's screen
// (`groupOpened`); the view that holds the navigation stack shows it. While the model is busy nothing responds.
Item {
    id: screen

    required property ReviewModel reviewModel
    required property string kind
    property alias query: bar.query
    // Room at the right of the screen's bar for the window's toolbar buttons.
    property alias barTrailingInset: bar.trailingInset
    property alias barHeight: bar.implicitHeight

    signal groupOpened(string groupID)

    readonly property var facts: Kinds.of(kind)
    readonly property string title: facts.title
    readonly property bool showsGroups: facts.grouped && groups.totalCount > 0
    readonly property bool copyKind: facts.copyKind
    readonly property var list: listView

    enabled: !reviewModel.busy

    // The list's model and delegate change together, so no row is ever made for the other list.
    function showList() {
        listView.model = null
        listView.delegate = showsGroups ? groupDelegate : itemDelegate
        listView.model = showsGroups ? groups : items
    }
    onShowsGroupsChanged: showList()
    Component.onCompleted: showList()

    KindItemsModel {
        id: items
        model: screen.reviewModel
        kind: screen.kind
        query: screen.query
    }
    KindGroupsModel {
        id: groups
        model: screen.reviewModel
        kind: screen.kind
        query: screen.query
    }

    AmbientBackground {
        anchors.fill: parent
        animated: false
    }

    ScreenBar {
        id: bar
        width: parent.width
        title: screen.title
        // The groups of caches and leftovers are apps' folders.
        prompt: screen.facts.kind === ItemKind.ItemKind.caches || screen.facts.kind === ItemKind.ItemKind.leftovers ? "Search apps" : "Search"
    }

    ListView {
        id: listView
        objectName: "resultList"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        spacing: 10
        topMargin: 20
        bottomMargin: 20
        readonly property real columnWidth: Math.min(900, width - 48)
        leftMargin: (width - columnWidth) / 2
        rightMargin: leftMargin
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        // Only the rows on screen are made: a long list makes each next row as it scrolls in, from the reused ones.
        cacheBuffer: 0
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
        ListTopKeeper { target: listView }


        header: Component {
        Item {
                width: listView.columnWidth
                height: kindHeader.implicitHeight + 20
                KindHeader {
                    id: kindHeader
                    objectName: "kindHeader"
                    width: parent.width
                    kind: screen.kind
                    bytes: items.bytes
                    itemCount: items.totalCount
                    removableCount: items.removableCount
                    allSelected: items.allSelected
                    allowsSelectAll: true
                    titleOverride: ""
                    hasKeepNewestGroups: screen.copyKind && groups.totalCount > 0
                    hasGroup: false
                    groupIsCopy: false
                    onKeepNewestInEachRequested: groups.selectAllButNewestInEach()
                    onSelectAllRequested: selected => items.setAllSelected(selected)
                }
            }
        }

        footer: Component {
        Item {
                width: listView.columnWidth
                height: noResults.visible ? noResults.height + 30 : 0
                NoResults {
                    id: noResults
                    objectName: "noResults"
                    y: 30
                    width: parent.width
                    visible: listView.count === 0 && screen.query !== ""
                    query: screen.query
                }
            }
        }
    }

    Component {
        id: itemDelegate
        ItemRow {
            required property int index
            width: listView.columnWidth
            onToggleRequested: items.toggle(index)
        }
    }
    Component {
        id: groupDelegate
        GroupRow {
            width: listView.columnWidth
            onClicked: screen.groupOpened(groupID)
        }
    }
}
