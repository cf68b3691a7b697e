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

    // One "Go" entry per kind; the first nine have Ctrl+1 to Ctrl+9.
    component KindEntry: MenuItem {
        required property string kind
        required property int position
        objectName: "go." + kind
        action: Action {
            text: Look.kindTitle(kind)
            shortcut: position < 9 ? "Ctrl+" + (position + 1) : ""
            enabled: bar.kindsWithItems.indexOf(kind) >= 0
            onTriggered: bar.request(kind)
        }
    }

    Menu {
        title: qsTr("Sparvel")
        MenuItem {
            text: qsTr("About Sparvel")
            onTriggered: bar.aboutRequested()
        }
        MenuItem {
            objectName: "menuEmptyTrash"
            action: Action {
                text: "Empty Trash…"
                shortcut: "Ctrl+Shift+Backspace"
                enabled: !bar.reviewModel.busy && !bar.reviewModel.emptyingTrash
                onTriggered: bar.reviewModel.requestEmptyTrash()
            }
        }
        MenuSeparator {}
        MenuItem {
            action: Action {
                text: qsTr("Quit Sparvel")
                shortcut: StandardKey.Quit
                onTriggered: Qt.quit()
            }
        }
    }

    Menu {
        title: "Go"
        MenuItem {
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
