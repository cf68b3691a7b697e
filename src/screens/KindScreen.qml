pragma ComponentBehavior: Bound
import QtQuick
import Sparvel.Look
import Sparvel.Model
import Sparvel.Screens

// What a scan found for one kind: the header card, then one row per item, or one row per group for a
// grouped kind that has groups, narrowed by the search text. A group row asks for the group's screen
// (`groupOpened`); the view that holds the navigation stack shows it. While the model is busy nothing responds.
ListScreen {
    id: screen

    required property ReviewModel reviewModel
    required property string kind

    signal groupOpened(string groupID)

    readonly property bool showsGroups: Kinds.isGrouped(kind) && groups.totalCount > 0
    readonly property bool copyKind: Kinds.isCopyKind(kind)

    title: Kinds.title(kind)
    // The groups of caches and leftovers are apps' folders.
    prompt: Kinds.kind(kind) === ItemKind.ItemKind.caches || Kinds.kind(kind) === ItemKind.ItemKind.leftovers ? "Search apps" : "Search"
    // Only the rows on screen are made: a long list makes each next row as it scrolls in, from the reused ones.
    cacheBuffer: 0
    enabled: !reviewModel.busy

    // The list's model and delegate change together, so no row is ever made for the other list.
    function showList() {
        screen.model = null
        screen.delegate = screen.showsGroups ? groupDelegate : itemDelegate
        screen.model = screen.showsGroups ? groups : items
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

    headerCard: KindHeader {
        objectName: "kindHeader"
        kind: screen.kind
        bytes: items.bytes // qmllint disable type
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

    footerCard: Item {
        height: noResults.visible ? noResults.height + 30 : 0
        NoResults {
            id: noResults
            objectName: "noResults"
            y: 30
            width: parent.width
            visible: screen.list.count === 0 && screen.query !== ""
            query: screen.query
        }
    }

    Component {
        id: itemDelegate
        ItemRow {
            required property int index
            width: screen.columnWidth
            onToggleRequested: items.toggle(index)
        }
    }
    Component {
        id: groupDelegate
        GroupRow {
            width: screen.columnWidth
            onClicked: screen.groupOpened(groupID)
        }
    }
}
