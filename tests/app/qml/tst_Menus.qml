import QtQuick
import QtQuick.Controls
import QtTest
import Sparvel.App

// The menu bar's commands: which are enabled before and after a scan, their shortcuts, and that they
// only ask the model for a route.
Item {
    id: scene
    width: 900
    height: 600

    Component {
        id: menuComponent
        AppMenuBar { width: scene.width }
    }

    TestCase {
        name: "Menus"
        when: windowShown

        readonly property var goKinds: ["caches", "trash", "logs", "builds", "simulators", "installers", "old",
                                        "large", "duplicates", "versions", "leftovers", "mail"]

        function makeBar(flavour) {
            support.makeHome(flavour)
            const model = support.newModel()
            const bar = createTemporaryObject(menuComponent, scene, { reviewModel: model })
            return { model: model, bar: bar }
        }

        function entry(bar, name) { return findChild(bar, name) }

        function scan(model) {
            model.startScan()
            tryCompare(model, "phaseName", "done", 20000)
        }

        function test_beforeAScanOnlyOverviewAndEmptyTrashAreEnabled() {
            const t = makeBar("mixed")
            verify(entry(t.bar, "go.overview").enabled)
            verify(entry(t.bar, "menuEmptyTrash").enabled)
            for (const kind of goKinds) verify(!entry(t.bar, "go." + kind).enabled, kind)
        }

        function test_afterAScanExactlyTheFoundKindsAreEnabled() {
            const t = makeBar("mixed")
            scan(t.model)
            const found = t.model.kindsWithItems
            verify(found.length >= 4, found)
            for (const kind of goKinds)
                compare(entry(t.bar, "go." + kind).enabled, found.indexOf(kind) >= 0, kind)
        }

        function test_shortcutsFollowTheEntriesPositions() {
            const t = makeBar("empty")
            for (let i = 0; i < goKinds.length; ++i) {
                const shortcut = entry(t.bar, "go." + goKinds[i]).action.shortcut
                compare(shortcut, i < 9 ? "Ctrl+" + (i + 1) : "", goKinds[i])
            }
            compare(entry(t.bar, "go.overview").action.shortcut, "Ctrl+0")
            // Titles read as they are, an ampersand included, with the shortcut beside them.
            compare(entry(t.bar, "go.installers").label, "Installers & Archives")
            compare(findChild(entry(t.bar, "go.installers"), "shortcutText").text, "Ctrl+6")
            verify(!findChild(entry(t.bar, "go.mail"), "shortcutText").visible)
            compare(entry(t.bar, "menuEmptyTrash").action.shortcut, "Ctrl+Shift+Backspace")
            compare(findChild(entry(t.bar, "menuQuit"), "shortcutText").text, "Ctrl+Q")
        }

        function test_keysRequestRoutesAndDisabledKindsAreIgnored() {
            const t = makeBar("mixed")
            keyClick(Qt.Key_0, Qt.ControlModifier)
            compare(t.model.requestedRoute, "overview")
            t.model.requestedRoute = ""
            keyClick(Qt.Key_3, Qt.ControlModifier)  // Old Logs, before a scan: disabled
            compare(t.model.requestedRoute, "")
            scan(t.model)
            keyClick(Qt.Key_3, Qt.ControlModifier)
            compare(t.model.requestedRoute, "logs")
        }

        // The pointer rests on the title while Escape or a key closes the menu: one click opens it again.
        function test_oneClickOpensAMenuAfterEscape() {
            const t = makeBar("empty")
            // As on a desktop; the offscreen platform turns hovering off.
            t.bar.hoverEnabled = true
            const title = t.bar.itemAt(1)
            const menu = t.bar.menuAt(1)
            for (let round = 0; round < 2; ++round) {
                mouseMove(title)
                mouseClick(title)
                tryCompare(menu, "opened", true)
                keyClick(Qt.Key_Escape)
                tryCompare(menu, "visible", false)
            }
            // A row chosen with the keyboard closes the menu the same way.
            mouseClick(title)
            tryCompare(menu, "opened", true)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryCompare(menu, "visible", false)
            compare(t.model.requestedRoute, "overview")
            mouseClick(title)
            tryCompare(menu, "opened", true)
            // A click on the open menu's title closes it.
            mouseClick(title)
            tryCompare(menu, "visible", false)
            wait(50)
            verify(!menu.visible)
            // Nothing stays highlighted once the pointer leaves the bar.
            mouseMove(scene, scene.width / 2, scene.height / 2)
            tryCompare(title, "highlighted", false)
        }

        // While a menu is open, the pointer on another title opens that one instead.
        function test_movingAlongTheBarSwitchesTheOpenMenu() {
            const t = makeBar("empty")
            t.bar.hoverEnabled = true
            mouseMove(t.bar.itemAt(0))
            mouseClick(t.bar.itemAt(0))
            tryCompare(t.bar.menuAt(0), "opened", true)
            mouseMove(t.bar.itemAt(1))
            tryCompare(t.bar.menuAt(1), "opened", true)
            tryCompare(t.bar.menuAt(0), "visible", false)
            keyClick(Qt.Key_Escape)
            tryCompare(t.bar.menuAt(1), "visible", false)
            // With no menu open, passing over a title opens nothing.
            mouseMove(t.bar.itemAt(0))
            wait(50)
            verify(!t.bar.menuAt(0).visible)
        }

        function test_aScanClosesAnOpenMenu() {
            const t = makeBar("empty")
            const menu = t.bar.menuAt(1)
            mouseClick(t.bar.itemAt(1))
            tryCompare(menu, "opened", true)
            t.model.startScan()
            tryCompare(menu, "visible", false)
            tryCompare(t.model, "phaseName", "done", 20000)
        }

        function test_emptyTrashIsDisabledWhileTheTrashIsBeingEmptied() {
            const t = makeBar("mixed")
            const item = entry(t.bar, "menuEmptyTrash")
            t.model.emptyTrash()
            verify(t.model.emptyingTrash)
            verify(!item.enabled)
            tryCompare(t.model, "emptyingTrash", false, 20000)
            verify(item.enabled)
        }
    }
}
