pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Sparvel.Model
import Sparvel.Look

// The application menu and the "Go" menu. Menu commands never navigate themselves: they ask the model,
// whose request the root view adopts.
MenuBar {
    id: bar

    required property ReviewModel reviewModel

    signal aboutRequested()

    readonly property var kindsWithItems: reviewModel.kindsWithItems

    function request(route) { reviewModel.requestedRoute = route }

    // No menu stays open over a scan that has just started.
    Connections {
        target: bar.reviewModel
        function onPhaseChanged() {
            if (bar.reviewModel.phaseName !== "scanning") return
            for (let i = 0; i < bar.count; ++i) bar.menuAt(i).dismiss()
        }
    }

    // The titles take no hover of their own: the bar keeps a menu "open" that closes under a hovered
    // title (Escape, a row chosen with the keys), and the next click would only end that. Without it,
    // every close of a menu ends it and one click opens it again. A handler gives the hover look, and
    // moving onto another title while a menu is open opens that title's menu, as the bar would.
    delegate: MenuBarItem {
        id: title
        readonly property bool open: menu !== null && menu.visible
        hoverEnabled: false
        leftPadding: 10
        rightPadding: 10
        topPadding: 4
        bottomPadding: 4
        HoverHandler {
            id: pointer
            onHoveredChanged: if (hovered && !title.open && bar.menuOpen()) title.triggered()
        }
        contentItem: Text {
            text: title.text
            font: title.font
            color: title.open ? "white" : Look.palette.ink
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitHeight: 24
            radius: 6
            color: title.open ? Look.palette.accentDeep
                 : pointer.hovered || title.highlighted ? Look.faded(Look.palette.accent, 0.35) : "transparent"
        }
    }
    function menuOpen() {
        for (let i = 0; i < count; ++i)
            if (menuAt(i).visible) return true
        return false
    }

    background: Rectangle {
        implicitHeight: 30
        color: Look.palette.surface
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Look.faded(Look.palette.inkSoft, 0.18)
        }
    }
    leftPadding: 4
    topPadding: 3
    bottomPadding: 3

    // A row of these menus: text and shortcut only.
    component Entry: MenuRow {
        tickColumn: false
        symbolColumn: false
    }

    // One "Go" entry per kind; the first nine have Ctrl+1 to Ctrl+9.
    component KindEntry: Entry {
        id: kindEntry
        required property string kind
        required property int position
        objectName: "go." + kind
        action: Action {
            // "&" doubled: a title's ampersand is not a mnemonic.
            text: Kinds.title(kindEntry.kind).replace(/&/g, "&&")
            shortcut: kindEntry.position < 9 ? "Ctrl+" + (kindEntry.position + 1) : ""
            enabled: bar.kindsWithItems.indexOf(kindEntry.kind) >= 0
            onTriggered: bar.request(kindEntry.kind)
        }
    }

    Menu {
        title: qsTr("Sparvel")
        width: 280
        background: MenuCard {}
        Entry {
            text: qsTr("About Sparvel")
            onTriggered: bar.aboutRequested()
        }
        Entry {
            objectName: "menuEmptyTrash"
            action: Action {
                text: "Empty Trash…"
                shortcut: "Ctrl+Shift+Backspace"
                enabled: !bar.reviewModel.busy && !bar.reviewModel.emptyingTrash
                onTriggered: bar.reviewModel.requestEmptyTrash()
            }
        }
        MenuSeparator {}
        Entry {
            objectName: "menuQuit"
            action: Action {
                text: qsTr("Quit Sparvel")
                // Written out: the row shows the shortcut as text, and a standard key reads as a number.
                shortcut: "Ctrl+Q"
                onTriggered: Qt.quit()
            }
        }
    }

    Menu {
        title: "Go"
        width: 280
        background: MenuCard {}
        Entry {
            objectName: "go.overview"
            action: Action {
                text: "Overview"
                shortcut: "Ctrl+0"
                onTriggered: bar.request("overview")
            }
        }
        MenuSeparator {}
        KindEntry { kind: "caches"; position: 0 }
        KindEntry { kind: "trash"; position: 1 }
        KindEntry { kind: "logs"; position: 2 }
        KindEntry { kind: "builds"; position: 3 }
        KindEntry { kind: "simulators"; position: 4 }
        KindEntry { kind: "installers"; position: 5 }
        KindEntry { kind: "old"; position: 6 }
        KindEntry { kind: "large"; position: 7 }
        KindEntry { kind: "duplicates"; position: 8 }
        KindEntry { kind: "versions"; position: 9 }
        KindEntry { kind: "leftovers"; position: 10 }
        KindEntry { kind: "mail"; position: 11 }
    }
}
