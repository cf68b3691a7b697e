import QtQuick
import QtQuick.Controls
import QtTest
import Sparvel.Look
import Sparvel.Model
import Sparvel.Screens
import Sparvel.App
import "TestSupport.js" as T

// The kind screen over the real model: which list it shows, the search rule on items and groups, the
// header's actions by their first matching rule, and the busy state.
Item {
    id: root
    // The sidebar beside the screens takes 250.
    width: 1250
    height: 800

    Component {
        id: rootView
        RootView { width: 1250; height: 800 }
    }

    function cacheModel() {
        return fixture.model([
            { id: "/c/slack/a.db", kind: "caches", title: "a.db", detail: "~/Library/Caches/com.tinyspeck.slack", bytes: 5000, groupID: "/c/slack" },
            { id: "/c/slack/b.db", kind: "caches", title: "Zebra.db", detail: "~/Library/Caches/com.tinyspeck.slack", bytes: 3000, groupID: "/c/slack" },
            { id: "/c/music/m", kind: "caches", title: "m", detail: "~/Library/Caches/Müsic", bytes: 2000, groupID: "/c/music" },
            { id: "/h/log.txt", kind: "logs", title: "log.txt", detail: "~/Library/Logs", bytes: 100 },
        ], [
            { id: "/c/slack", kind: "caches", name: "Slack", bytes: 8000, itemIDs: ["/c/slack/a.db", "/c/slack/b.db"] },
            { id: "/c/music", kind: "caches", name: "Music", bytes: 2000, itemIDs: ["/c/music/m"] },
        ])
    }

    TestCase {
        name: "KindScreen"
        when: windowShown

        function open(model, kind) {
            const view = createTemporaryObject(rootView, root, { reviewModel: model, route: kind })
            verify(view)
            const screen = T.shownScreen(view)
            tryVerify(() => screen.list.headerItem !== null)
            return screen
        }
        function header(screen) { return T.findNamed(screen.list.headerItem, "kindHeader") }
        function shownNames(screen) {
            return T.rows(screen.list).map(row => row.name !== undefined ? row.name : row.title)
        }

        function test_groupsAndSearchOnFolders() {
            const screen = open(cacheModel(), "caches")
            verify(screen.showsGroups)
            compare(shownNames(screen), ["Slack", "Music"])
            compare(T.findNamed(screen, "searchField").placeholderText, "Search apps")

            screen.query = "slack"
            compare(shownNames(screen), ["Slack"], "a name match keeps the group")
            screen.query = "tinyspeck"
            compare(shownNames(screen), ["Slack"], "a folder (detail) match keeps the group")
            screen.query = "zebra"
            compare(screen.list.count, 0, "a title match alone does not keep the group")
            tryVerify(() => T.findNamed(screen.list.footerItem, "noResults").visible)
            screen.query = "MUSIC"
            compare(shownNames(screen), ["Music"], "case and diacritics are ignored")
            screen.query = ""
            compare(shownNames(screen), ["Slack", "Music"], "clearing brings back the model order")
            verify(!T.findNamed(screen.list.footerItem, "noResults").visible)
        }

        function test_itemsWhenAGroupedKindHasNoGroups() {
            const model = fixture.model([
                { id: "/c/x", kind: "caches", title: "x", bytes: 10 },
                { id: "/c/y", kind: "caches", title: "y", bytes: 5 },
            ])
            const screen = open(model, "caches")
            verify(!screen.showsGroups)
            compare(shownNames(screen), ["x", "y"])
            screen.query = "y"
            compare(shownNames(screen), ["y"])
        }

        function test_headerTexts() {
            const one = open(fixture.model([{ id: "dup:/a", kind: "duplicates", title: "a", bytes: 1 }]), "duplicates")
            compare(T.findNamed(header(one), "headerCount").text, "· 1 file")
            const two = open(fixture.model([{ id: "dup:/a", kind: "duplicates" }, { id: "dup:/b", kind: "duplicates" }]), "duplicates")
            compare(T.findNamed(header(two), "headerCount").text, "· 2 files")
            const none = open(fixture.model([]), "caches")
            compare(T.findNamed(header(none), "headerCount").text, "· 0 items")
            compare(T.findNamed(header(none), "headerTitle").text, "App Caches")
            compare(none.list.count, 0)
            verify(!T.findNamed(none.list.footerItem, "noResults").visible, "an empty kind without a query shows the header alone")
            compare(T.findNamed(header(none), "headerDescription").text,
                    "Data apps keep to load faster, including sandboxed apps. Most of it is rebuilt when needed.")
        }

        function test_headerActionRules() {
            const versions = fixture.model([
                { id: "ver:/a1", kind: "versions", title: "a", date: 10, groupID: "k" },
                { id: "ver:/a2", kind: "versions", title: "a", date: 20, groupID: "k" },
            ], [{ id: "versions:k", kind: "versions", name: "a", bytes: 2, itemIDs: ["ver:/a1", "ver:/a2"] }])
            const v = open(versions, "versions")
            compare(header(v).actionRule, "keepNewestInEach")
            verify(T.shown(T.findNamed(header(v), "keepNewestInEachButton")))
            verify(!T.shown(T.findNamed(header(v), "selectAllButton")))
            mouseClick(T.findNamed(header(v), "keepNewestInEachButton"))
            compare(versions.selection, ["ver:/a1"])

            const loose = open(fixture.model([{ id: "dup:/a", kind: "duplicates" }]), "duplicates")
            compare(header(loose).actionRule, "selectAll", "duplicates without groups fall through to Select All")

            const reviewOnly = open(fixture.model([{ id: "/x", kind: "large", canRemove: false }]), "large")
            compare(header(reviewOnly).actionRule, "none")
            verify(!T.shown(T.findNamed(header(reviewOnly), "selectAllButton")))
        }

        // The column of cards stays in the middle of the screen as the window grows and shrinks.
        function test_theColumnStaysCentred() {
            const view = createTemporaryObject(rootView, root, { reviewModel: cacheModel(), route: "caches" })
            const screen = T.shownScreen(view)
            tryVerify(() => screen.list.headerItem !== null)
            const list = screen.list
            waitForRendering(list)
            function leftOf(item) { return item.mapToItem(list, 0, 0).x }
            for (const width of [1250, 1500, 900, 1250]) {
                view.width = width
                waitForRendering(list)
                const column = Math.min(900, list.width - 48)
                compare(screen.columnWidth, column)
                compare(leftOf(header(screen)), (list.width - column) / 2, "header at " + width)
                compare(leftOf(list.itemAtIndex(0)), (list.width - column) / 2, "first row at " + width)
            }
        }

        function test_selectAllTogglesOnlyThisKind() {
            const model = fixture.model([
                { id: "/l/a", kind: "large", bytes: 300 },
                { id: "/l/b", kind: "large", bytes: 200 },
                { id: "/l/linked", kind: "large", bytes: 100, canRemove: false },
                { id: "/o/c", kind: "old", bytes: 50 },
            ])
            model.toggleID("/o/c")
            const screen = open(model, "large")
            const button = T.findNamed(header(screen), "selectAllButton")
            compare(button.text, "Select All")
            mouseClick(button)
            compare(Array.from(model.selection).sort(), ["/l/a", "/l/b", "/o/c"])
            compare(button.text, "Deselect All")
            T.rows(screen.list).forEach(row => compare(row.selected, row.canRemove))
            mouseClick(button)
            compare(model.selection, ["/o/c"], "other kinds stay selected")
            compare(button.text, "Select All")
        }

        // The total shows at once when the screen opens; a later change counts to the new total.
        function test_sizeShowsAtOnceAndCountsAfterARemoval() {
            const model = fixture.model([
                { id: "/l/a", kind: "large", bytes: 300000000 },
                { id: "/l/b", kind: "large", bytes: 200000000 },
            ])
            const screen = open(model, "large")
            const size = T.findNamed(header(screen), "headerSize")
            compare(size.text, "500 MB")
            fixture.dropItems(model, ["/l/a"])
            verify(size.text !== "200 MB", "the size moves to the new total")
            tryCompare(size, "text", "200 MB")
        }

        // Tab from the search field reaches the header's action, which shows that it has the focus.
        function test_tabShowsARingOnTheHeaderAction() {
            const model = fixture.model([{ id: "/l/a", kind: "large" }])
            const screen = open(model, "large")
            const field = T.findNamed(screen, "searchField")
            field.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            const button = T.findNamed(header(screen), "selectAllButton")
            verify(button.activeFocus)
            const ring = T.findNamed(button, "focusRing")
            verify(ring && ring.visible)
        }

        function test_nothingRespondsWhileBusy() {
            const model = fixture.model([{ id: "/l/a", kind: "large" }])
            const screen = open(model, "large")
            fixture.setBusy(model, true)
            verify(!screen.enabled)
            const row = T.rows(screen.list)[0]
            mouseClick(row, 200, row.height / 2)
            mouseClick(T.findNamed(header(screen), "selectAllButton"))
            compare(model.selectionCount, 0)
            fixture.setBusy(model, false)
            mouseClick(row, 200, row.height / 2)
            compare(model.selectionCount, 1)
        }
    }
}
