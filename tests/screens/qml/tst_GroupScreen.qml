import QtQuick
import QtQuick.Controls
import QtTest
import Sparvel.Look
import Sparvel.Model
import Sparvel.Screens
import Sparvel.App
import "TestSupport.js" as T

// The group screen over the real model: it follows its group, leaves when the set is resolved, shows
// "All cleared" for a group it never found, and opens and closes the compare sheet.
Item {
    id: root
    // The sidebar beside the screens takes 250.
    width: 1350
    height: 800

    Component {
        id: rootView
        RootView { width: 1350; height: 800 }
    }

    function copiesModel() {
        return fixture.model([
            { id: "dup:/d/a.bin", kind: "duplicates", title: "a.bin", detail: "~/d", bytes: 3000, date: 300, path: "/d/a.bin", groupID: "k" },
            { id: "dup:/e/a.bin", kind: "duplicates", title: "a.bin", detail: "~/e", bytes: 3000, date: 200, path: "/e/a.bin", groupID: "k" },
            { id: "dup:/f/a.bin", kind: "duplicates", title: "a.bin", detail: "~/f", bytes: 3000, date: 100, path: "/f/a.bin", groupID: "k" },
            { id: "/c/app/one", kind: "caches", title: "one", detail: "~/c/app", bytes: 500, groupID: "/c/app" },
            { id: "/c/app/two", kind: "caches", title: "two", detail: "~/c/app", bytes: 400, groupID: "/c/app" },
        ], [
            { id: "duplicates:k", kind: "duplicates", name: "a.bin", bytes: 6000, itemIDs: ["dup:/d/a.bin", "dup:/e/a.bin", "dup:/f/a.bin"] },
            { id: "/c/app", kind: "caches", name: "App", bytes: 900, itemIDs: ["/c/app/one", "/c/app/two"] },
        ])
    }

    TestCase {
        name: "GroupScreen"
        when: windowShown

        function openGroup(model, kind, groupID) {
            const view = createTemporaryObject(rootView, root, { reviewModel: model, route: kind })
            const row = T.rows(T.shownScreen(view).list).find(r => r.groupID === groupID)
            verify(row, "a row for " + groupID)
            mouseClick(row, 200, row.height / 2)
            tryCompare(view.navigation, "depth", 2)
            tryCompare(view.navigation, "busy", false)
            return { stack: view.navigation, screen: T.shownScreen(view) }
        }
        function header(screen) { return T.findNamed(screen.list.headerItem, "kindHeader") }

        function test_leavesWhenTheSetIsResolved() {
            const model = copiesModel()
            const opened = openGroup(model, "duplicates", "duplicates:k")
            const head = header(opened.screen)
            compare(head.actionRule, "copyGroup")
            verify(T.shown(T.findNamed(head, "compareButton")))
            verify(T.shown(T.findNamed(head, "keepNewestButton")))
            verify(!T.shown(T.findNamed(head, "selectAllButton")))
            compare(T.findNamed(head, "headerCount").text, "· 3 items", "a group header counts items")
            compare(T.findNamed(opened.screen, "navigationTitle").text, "a.bin")
            mouseClick(T.findNamed(head, "keepNewestButton"))
            compare(Array.from(model.selection).sort(), ["dup:/e/a.bin", "dup:/f/a.bin"])

            fixture.dropItems(model, ["dup:/f/a.bin"])
            compare(opened.stack.depth, 2, "a set that still has two copies stays")
            compare(opened.screen.lastSeen.name, "a.bin")
            fixture.dropItems(model, ["dup:/e/a.bin"])
            tryCompare(opened.stack, "depth", 1)
        }

        function test_cacheGroupFollowsRemovalsAndSelectsAll() {
            const model = copiesModel()
            const opened = openGroup(model, "caches", "/c/app")
            const head = header(opened.screen)
            compare(head.actionRule, "selectAll")
            compare(T.findNamed(head, "headerDescription").text, "Cache files for this app. Most are rebuilt automatically.")
            mouseClick(T.findNamed(head, "selectAllButton"))
            compare(Array.from(model.selection).sort(), ["/c/app/one", "/c/app/two"])
            opened.screen.query = "nothing like it"
            tryCompare(opened.screen.list, "count", 0)
            verify(!T.findNamed(opened.screen.list.footerItem, "allCleared").visible, "no results view on a group")
            compare(T.findNamed(head, "headerCount").text, "· 2 items", "the header still covers the whole group")
            opened.screen.query = ""
            fixture.dropItems(model, ["/c/app/two"])
            compare(opened.stack.depth, 2)
            tryCompare(T.findNamed(head, "headerCount"), "text", "· 1 item")
        }

        function test_unknownGroupShowsAllClearedAndStays() {
            const model = copiesModel()
            const view = createTemporaryObject(rootView, root, { reviewModel: model, route: "caches" })
            const stack = view.navigation
            // A route to a group that is not there, as a stale row would ask for it.
            T.shownScreen(view).groupOpened("/nowhere")
            tryCompare(stack, "depth", 2)
            tryCompare(stack, "busy", false)
            const screen = T.shownScreen(view)
            tryVerify(() => screen.list.headerItem !== null)
            const head = header(screen)
            compare(T.findNamed(head, "headerTitle").text, "Cache")
            compare(T.findNamed(head, "headerCount").text, "· 0 items")
            compare(T.findNamed(head, "headerSize").text, "Zero KB")
            compare(head.actionRule, "none")
            tryVerify(() => T.findNamed(screen.list.footerItem, "allCleared").visible)
            fixture.dropItems(model, ["/c/app/one"])
            compare(stack.depth, 2, "a group never found does not leave")
        }

        function test_compareOpensAndClosesAfresh() {
            const model = copiesModel()
            const opened = openGroup(model, "duplicates", "duplicates:k")
            mouseClick(T.findNamed(header(opened.screen), "compareButton"))
            verify(opened.screen.comparing)
            tryVerify(() => opened.screen.compareSheet && opened.screen.compareSheet.opened)
            const sheet = opened.screen.compareSheet
            // Sized against the window, not the screen's loader: wide and high enough to show the cards.
            verify(sheet.width >= 860 && sheet.height >= 580, sheet.width + " x " + sheet.height)
            const strip = T.findNamed(sheet.contentItem, "cardStrip")
            verify(strip.height > 0)
            tryCompare(strip, "count", 3)
            keyClick(Qt.Key_Escape)
            tryCompare(opened.screen, "comparing", false)
            mouseClick(T.findNamed(header(opened.screen), "compareButton"))
            tryVerify(() => opened.screen.compareSheet && opened.screen.compareSheet.opened)
            verify(opened.screen.compareSheet !== sheet, "a new sheet each time")
        }
    }
}
