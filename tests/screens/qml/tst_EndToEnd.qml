import QtQuick
import QtQuick.Controls
import QtTest
import Sparvel.Look
import Sparvel.Model
import Sparvel.Screens
import Sparvel.App
import "TestSupport.js" as T

// A whole clean-up through the views: scan a fixture home, select in a kind and in a set of copies,
// review, remove, and find the files in the Trash with their info files and the notice set.
Item {
    id: root
    // The sidebar beside the screens takes 250.
    width: 1350
    height: 800

    Component {
        id: rootView
        RootView { width: 1350; height: 800 }
    }
    Component {
        id: reviewSheet
        ReviewSheet {}
    }

    TestCase {
        name: "EndToEnd"
        when: windowShown

        function test_scanSelectReviewRemove() {
            const model = fixture.scanHome()
            tryCompare(model, "phaseName", "done", 60000)
            const installer = fixture.homePath("Downloads/Setup.dmg")
            const olderCopy = fixture.homePath("Documents/copy1.bin")

            // One installer, chosen by clicking its row.
            const view = createTemporaryObject(rootView, root, { reviewModel: model, route: "installers" })
            const stack = view.navigation
            let row = T.rows(T.shownScreen(view).list).find(r => r.title === "Setup.dmg")
            verify(row, "the installer is listed")
            mouseClick(row, 300, row.height / 2)
            tryCompare(row, "selected", true)

            // The older of the two identical copies, by "Keep Newest" in the set's screen.
            mouseClick(findChild(view, "sidebarRow.duplicates"))
            tryCompare(view, "route", "duplicates")
            tryVerify(() => T.shownScreen(view) && T.shownScreen(view).kind === "duplicates")
            const group = T.rows(T.shownScreen(view).list)[0]
            verify(group && group.itemCount === 2, "one set of two copies")
            mouseClick(group, 300, group.height / 2)
            tryCompare(stack, "depth", 2)
            tryCompare(stack, "busy", false)
            const groupScreen = T.shownScreen(view)
            tryVerify(() => groupScreen.list.headerItem !== null)
            mouseClick(T.findNamed(groupScreen.list.headerItem, "keepNewestButton"))
            compare(model.selectionCount, 2)

            const sheet = createTemporaryObject(reviewSheet, root, { reviewModel: model })
            sheet.open()
            tryCompare(sheet, "opened", true)
            compare(T.findNamed(sheet.contentItem, "reviewCount").text, "2 items · " + Look.byteCount(model.selectionBytes))
            mouseClick(T.findNamed(sheet.contentItem, "removeButton"))
            tryCompare(sheet, "opened", false)
            tryVerify(() => model.notice !== "", 30000, "the removal reports")
            verify(model.notice.indexOf("2") >= 0, model.notice)
            compare(model.busy, false)

            verify(!fixture.exists(installer))
            verify(!fixture.exists(olderCopy))
            verify(fixture.exists(fixture.homePath("Documents/Archive/copy1.bin")), "the newest copy stays")
            verify(fixture.trashedWithInfo("Setup.dmg", installer))
            verify(fixture.trashedWithInfo("copy1.bin", olderCopy))
            compare(model.selectionCount, 0)
            tryCompare(stack, "depth", 1, 5000, "the resolved set's screen left")
        }
    }
}
