import QtQuick
import QtQuick.Controls
import QtTest
import Sparvel.App
import Sparvel.Look

// The root view over a real model: navigation requests, the return to the overview after a scan, the
// sidebar's rows, the Trash confirmation, the notice banner and the selection bar.
Item {
    id: scene
    width: 1160
    height: 780

    Component {
        id: rootComponent
        RootView { anchors.fill: parent }
    }

    TestCase {
        name: "RootView"
        when: windowShown

        function makeRoot(flavour) {
            const home = support.makeHome(flavour)
            const model = support.newModel()
            const root = createTemporaryObject(rootComponent, scene, { reviewModel: model })
            // Clicks land where the split view has laid the controls out.
            waitForRendering(root)
            return { model: model, root: root, home: home }
        }

        function scan(model) {
            model.startScan()
            tryCompare(model, "phaseName", "done", 20000)
        }

        function sidebarRow(root, route) { return findChild(root, "sidebarRow." + route) }

        function test_requestsAreAdoptedAndCleared() {
            const t = makeRoot("mixed")
            scan(t.model)
            t.model.requestedRoute = "logs"
            compare(t.root.route, "logs")
            compare(t.model.requestedRoute, "")
            verify(findChild(t.root, "kindScreen"))
            // The same route again still clears the request; another kind builds a fresh screen.
            const first = findChild(t.root, "detailContent").item
            t.model.requestedRoute = "logs"
            compare(t.root.route, "logs")
            compare(t.model.requestedRoute, "")
            t.model.requestedRoute = "caches"
            compare(t.root.route, "caches")
            verify(findChild(t.root, "detailContent").item !== first)
            t.model.requestedRoute = "overview"
            compare(t.root.route, "overview")
            verify(findChild(t.root, "overviewScreen"))
        }

        function test_aCompletedScanReturnsToTheOverview_aCancelledOneDoesNot() {
            const t = makeRoot("mixed")
            scan(t.model)
            t.root.route = "caches"
            t.model.startScan()
            t.model.toggleScan()
            tryCompare(t.model, "phaseName", "done", 20000)
            compare(t.model.notice, "Scan canceled.")
            compare(t.root.route, "caches")
            scan(t.model)
            compare(t.root.route, "overview")
        }

        function test_aChosenFolderIsScannedAtOnce_aCancelledChooserStartsNothing() {
            const t = makeRoot("empty")
            const home = support.makeHome("one")
            const chooser = t.root.folderChooser
            t.root.importing = true
            tryCompare(chooser, "visible", true)
            compare(chooser.currentFolder.toString(), "file://" + t.home, "the chooser opens in the home folder")
            chooser.reject()
            tryCompare(t.root, "importing", false)
            compare(t.model.phaseName, "idle")
            compare(t.model.folder, "")

            t.root.importing = true
            tryCompare(chooser, "visible", true)
            chooser.selectedFolder = "file://" + home + "/Library"
            chooser.accept()
            compare(t.model.phaseName, "scanning")
            compare(t.model.folder, home + "/Library")
            tryCompare(t.model, "phaseName", "done", 20000)
            compare(t.model.scopeTitle, "Library")

            // With a folder chosen, the Options menu offers the standard locations and locks two options.
            const options = findChild(t.root, "optionsButton")
            mouseClick(options)
            tryCompare(options.menu, "opened", true)
            const standard = options.standardLocations
            verify(standard)
            compare(options.menu.itemAt(options.menu.count - 3), standard)
            verify(!findChild(options.menu, "optionIncludeXcode").enabled)
            verify(!findChild(options.menu, "optionMaintenanceOnly").enabled)
            mouseClick(standard)
            compare(t.model.folder, "")
            compare(t.model.phaseName, "scanning")
            tryCompare(t.model, "phaseName", "done", 20000)
        }

        // The row that starts the scan removes itself from the menu; the menu still closes, stays shut
        // and unusable while the scan runs, and the result is titled after what was scanned.
        function test_useStandardLocationsClosesTheMenuForTheWholeScan() {
            const t = makeRoot("one")
            t.model.setFolder("file://" + t.home + "/Library")
            scan(t.model)
            compare(t.model.scopeTitle, "Library")
            const options = findChild(t.root, "optionsButton")
            const menu = options.menu
            mouseClick(options)
            tryCompare(menu, "opened", true)
            const deepRow = findChild(menu, "optionDeepScan")
            const rowPoint = deepRow.mapToItem(t.root, deepRow.width / 2, deepRow.height / 2)

            support.setSlowListings(true)
            mouseClick(options.standardLocations)
            compare(t.model.phaseName, "scanning")
            tryCompare(menu, "visible", false)
            verify(!options.enabled)
            verify(!menu.enabled)
            // Neither the button nor where the rows were reach the menu.
            mouseClick(options)
            mouseClick(t.root, rowPoint.x, rowPoint.y)
            verify(!menu.visible)
            verify(!deepRow.enabled)
            compare(t.model.deepScan, false)
            support.setSlowListings(false)
            tryCompare(t.model, "phaseName", "done", 20000)
            compare(t.model.scopeTitle, "Your Mac")
            verify(!options.standardLocations)
            // Afterwards one click opens it again.
            mouseClick(options)
            tryCompare(menu, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "visible", false)
        }

        function test_aScanClosesTheFolderChooser() {
            const t = makeRoot("empty")
            const chooser = t.root.folderChooser
            t.root.importing = true
            tryCompare(chooser, "visible", true)
            t.model.startScan()
            tryCompare(chooser, "visible", false)
            compare(t.root.importing, false)
            compare(t.model.folder, "")
            tryCompare(t.model, "phaseName", "done", 20000)
        }

        function test_optionsMenuIsDisabledWhileScanningAndStoresTheTheme() {
            const t = makeRoot("empty")
            const options = findChild(t.root, "optionsButton")
            t.model.startScan()
            verify(!options.enabled)
            tryCompare(t.model, "phaseName", "done", 20000)
            verify(options.enabled)
            mouseClick(options)
            tryCompare(options.menu, "opened", true)
            mouseClick(findChild(options.menu, "theme.Peach Sorbet"))
            compare(Shell.storedTheme, "Peach Sorbet")
            compare(Look.theme, "Peach Sorbet")
            Shell.storedTheme = "Lavender Haze"
        }

        function test_returnInTheOptionsMenuStartsNoScan() {
            const t = makeRoot("empty")
            const options = findChild(t.root, "optionsButton")
            mouseClick(options)
            tryCompare(options.menu, "opened", true)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(t.model.phaseName, "idle")
            keyClick(Qt.Key_Escape)
            tryCompare(options.menu, "visible", false)
            Shell.storedTheme = "Lavender Haze"
        }

        // The toolbar floats over the list screens' bars: a click on their search field still reaches it.
        function test_theSearchFieldUnderTheToolbarTakesClicks() {
            const t = makeRoot("mixed")
            scan(t.model)
            t.root.route = "logs"
            const field = findChild(t.root, "searchField")
            verify(field)
            waitForRendering(t.root)
            mouseClick(field)
            verify(field.activeFocus)
            keyClick(Qt.Key_X)
            compare(field.text, "x")
        }

        // In the smallest window the kind's description wraps once the header is laid out; the list
        // still opens with its header at the top.
        function test_aKindOpensAtTheTopOfItsList() {
            scene.width = 920
            const t = makeRoot("mixed")
            scan(t.model)
            t.root.route = "caches"
            const screen = findChild(t.root, "kindScreen")
            tryVerify(() => screen.list.headerItem !== null)
            waitForRendering(t.root)
            const list = screen.list
            const description = findChild(list.headerItem, "headerDescription")
            scene.width = 1160
            verify(description.lineCount > 1)
            compare(list.headerItem.mapToItem(list, 0, 0).y, list.topMargin)
        }

        // The kind screen only asks for a group; the root view pushes its screen and pops it when it asks
        // to leave (its back button, or its group gone), and a new route leaves it too.
        function test_aGroupOpensOnTheNavigationStackAndLeavesIt() {
            const t = makeRoot("mixed")
            scan(t.model)
            t.root.route = "caches"
            const navigation = t.root.navigation
            function openTheGroup() {
                // A screen that leaves slides away first.
                tryCompare(navigation, "busy", false)
                const kindScreen = findChild(t.root, "kindScreen")
                tryVerify(() => kindScreen.showsGroups && kindScreen.list.count === 1)
                waitForRendering(t.root)
                const row = kindScreen.list.itemAtIndex(0)
                mouseClick(row, 200, row.height / 2)
                tryCompare(navigation, "depth", 2)
                tryCompare(navigation, "busy", false)
                compare(navigation.currentItem.groupID, row.groupID)
                return navigation.currentItem
            }

            mouseClick(findChild(openTheGroup(), "backButton"))
            tryCompare(navigation, "depth", 1)

            openTheGroup()
            t.root.route = "logs"
            compare(navigation.depth, 1)
            t.root.route = "caches"

            openTheGroup()
            t.model.setKindSelected("caches", true)
            t.model.removeSelection()
            tryCompare(navigation, "depth", 1, 10000, "a group removed whole leaves its screen")
        }

        // The home screen stays built beneath a kind screen: hidden, it answers no key and nothing in it
        // moves with time; shown again it is the same screen, back at its top, its dial and tiles
        // appearing as when it was first shown.
        function test_theHomeScreenWaitsHiddenBeneathAKind() {
            const t = makeRoot("mixed")
            scan(t.model)
            const home = findChild(t.root, "overviewScreen")
            const orb = findChild(home, "heroOrb")
            tryVerify(() => findChild(home, "tile.logs") !== null)
            const tile = findChild(home, "tile.logs")
            home.flickable.contentY = 120
            tryCompare(orb, "reveal", 1, 5000)
            tryCompare(tile, "opacity", 1, 5000)
            const mainButton = findChild(home, "mainButton")
            mainButton.forceActiveFocus()
            verify(mainButton.activeFocus)

            t.model.requestedRoute = "logs"
            verify(findChild(t.root, "kindScreen").visible)
            verify(!home.visible)
            verify(!mainButton.activeFocus, "a hidden button keeps no keyboard focus")
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(t.model.phaseName, "done", "keys reach no hidden control")

            // A scan may run while a kind is shown; the hidden dial and background stay still.
            support.setSlowListings(true)
            t.model.startScan()
            compare(t.model.phaseName, "scanning")
            verify(!orb.timelineRunning)
            verify(!findChild(home, "overviewBackground").timelineRunning)
            t.root.route = "overview"
            verify(orb.timelineRunning)
            t.root.route = "logs"
            verify(!orb.timelineRunning)
            support.setSlowListings(false)
            tryCompare(t.model, "phaseName", "done", 20000)
            // The finished scan brings the home screen back: the same one, at its top, growing its ring.
            compare(t.root.route, "overview")
            compare(findChild(t.root, "overviewScreen"), home)
            verify(home.visible)
            compare(home.flickable.contentY, 0)
            verify(orb.reveal < 1)
            tryCompare(orb, "reveal", 1, 5000)

            home.flickable.contentY = 120
            t.root.route = "caches"
            t.root.route = "overview"
            compare(home.flickable.contentY, 0)
            const shownTile = findChild(home, "tile.logs")
            verify(shownTile.opacity < 1, "the tiles appear again")
            tryCompare(shownTile, "opacity", 1, 5000)
        }

        function test_noSelectionShowsTheHomeScreen() {
            const t = makeRoot("empty")
            t.root.route = ""
            verify(findChild(t.root, "overviewScreen"))
        }

        function test_sidebarBeforeAndAfterAScan() {
            const t = makeRoot("mixed")
            compare(findChild(t.root, "sidebarSection").text, "What we check")
            verify(sidebarRow(t.root, "overview").enabled)
            for (const kind of t.model.standardKinds) verify(!sidebarRow(t.root, kind).enabled, kind)
            verify(!sidebarRow(t.root, "duplicates"))
            t.model.deepScan = true
            verify(sidebarRow(t.root, "mail"))
            t.model.deepScan = false
            verify(!sidebarRow(t.root, "mail"))
            compare(findChild(sidebarRow(t.root, "overview"), "rowSize").visible, false)

            scan(t.model)
            compare(findChild(t.root, "sidebarSection").text, "Found")
            for (const kind of t.model.standardKinds) {
                const row = sidebarRow(t.root, kind)
                compare(!!row, t.model.kindsWithItems.indexOf(kind) >= 0, kind)
                if (row) {
                    verify(row.enabled, kind)
                    compare(findChild(row, "rowSize").text, Look.byteCount(t.model.bytesForKind(kind)), kind)
                }
            }
            compare(findChild(sidebarRow(t.root, "overview"), "rowSize").text, Look.byteCount(t.model.totalBytes))
            // The column places the rows the scan made at its next polish; a click before it lands on another row.
            const logsRow = sidebarRow(t.root, "logs")
            tryVerify(() => !isPolishScheduled(logsRow.parent))
            mouseClick(logsRow)
            compare(t.root.route, "logs")
            // With the keyboard: up and down step through the rows that can be selected.
            const sidebar = findChild(t.root, "sidebar")
            sidebar.forceActiveFocus()
            const found = ["overview"].concat(t.model.kindsWithItems)
            keyClick(Qt.Key_Up)
            compare(t.root.route, found[found.indexOf("logs") - 1])
            keyClick(Qt.Key_Down)
            compare(t.root.route, "logs")

            // A rescan previews again: rows disabled, sizes of the previous results kept, no total.
            t.model.startScan()
            compare(findChild(t.root, "sidebarSection").text, "What we check")
            verify(!sidebarRow(t.root, "logs").enabled)
            verify(findChild(sidebarRow(t.root, "logs"), "rowSize").visible)
            verify(!findChild(sidebarRow(t.root, "overview"), "rowSize").visible)
            tryCompare(t.model, "phaseName", "done", 20000)
        }

        function test_trashConfirmation_data() {
            return [
                { tag: "one", count: 1, message: "All 1 item in the Trash will be deleted for good, including anything you put there yourself. This can’t be undone." },
                { tag: "many", count: 1234, message: "All 1,234 items in the Trash will be deleted for good, including anything you put there yourself. This can’t be undone." },
            ]
        }

        function test_trashConfirmation(data) {
            const t = makeRoot("empty")
            const alert = t.root.trashAlert
            verify(!alert.visible)
            t.model.trashToConfirm = data.count
            tryCompare(alert, "opened", true)
            compare(alert.title, "Empty the Trash?")
            compare(alert.contentItem.text, data.message)
            // Return behind the alert starts no scan; Escape dismisses it and clears the count.
            keyClick(Qt.Key_Return)
            compare(t.model.phaseName, "idle")
            keyClick(Qt.Key_Escape)
            tryCompare(alert, "visible", false)
            compare(t.model.trashToConfirm, undefined)
            verify(!t.model.emptyingTrash)
        }

        function test_cancelClearsTheCount() {
            const t = makeRoot("empty")
            t.model.trashToConfirm = 3
            tryCompare(t.root.trashAlert, "opened", true)
            mouseClick(findChild(t.root.trashAlert.footer, "alertCancel"))
            tryCompare(t.root.trashAlert, "visible", false)
            compare(t.model.trashToConfirm, undefined)
        }

        function test_noticeStaysItsFullTimeAndATapClearsIt() {
            const t = makeRoot("empty")
            const banner = findChild(t.root, "noticeBanner")
            banner.dismissAfter = 400
            t.model.notice = "First."
            verify(banner.visible)
            compare(findChild(banner, "noticeText").text, "First.")
            wait(200)
            // A new text gets its own full wait; the first one's changes nothing.
            t.model.notice = "Second."
            wait(300)
            compare(t.model.notice, "Second.")
            tryCompare(t.model, "notice", "", 400)
            tryCompare(banner, "visible", false)

            // Setting the same text again does not restart the wait.
            t.model.notice = "Third."
            wait(250)
            t.model.notice = "Third."
            tryCompare(t.model, "notice", "", 300)

            t.model.notice = "Tapped."
            mouseClick(findChild(banner, "noticeTapArea"))
            compare(t.model.notice, "")
        }

        function test_theBannerKeepsFourSecondsUnlessTold() {
            const t = makeRoot("empty")
            compare(findChild(t.root, "noticeBanner").dismissAfter, 4000)
        }

        function test_selectionBarComesAndGoesWithTheSelection() {
            const t = makeRoot("mixed")
            scan(t.model)
            const bar = findChild(t.root, "selectionBar")
            verify(!bar.shown)
            t.model.selectClutter(true)
            verify(bar.shown)
            // It slides in from the bottom edge.
            tryVerify(() => t.root.selectionInset === bar.implicitHeight)
            compare(findChild(bar, "selectionCount").text, t.model.selectionCount + " selected")
            compare(findChild(bar, "selectionSize").text, Look.byteCount(t.model.selectionBytes))
            mouseClick(findChild(bar, "reviewButton"))
            verify(t.root.showingReview)
            verify(t.model.selectionCount > 0)
            keyClick(Qt.Key_Escape)
            tryCompare(t.root, "showingReview", false)
            mouseClick(findChild(bar, "clearButton"))
            compare(t.model.selectionCount, 0)
            verify(!bar.shown)
        }

        // Tab walks the sidebar, the Options button and the home screen's controls; each shows its ring.
        function test_tabFocusShowsARing() {
            const t = makeRoot("empty")
            const seen = []
            for (let i = 0; i < 8; ++i) {
                keyClick(Qt.Key_Tab)
                const item = scene.Window.activeFocusItem
                verify(item, "focus after " + (i + 1) + " tabs")
                seen.push(item.objectName)
                if (item.visualFocus !== undefined) verify(item.visualFocus, item.objectName)
            }
            for (const name of ["sidebar", "optionsButton", "quickSegment", "deepSegment", "mainButton",
                                "chooseFolderButton"])
                verify(seen.indexOf(name) >= 0, name + " in " + seen)
        }

        function test_storedThemeColoursTheWindow() {
            Shell.storedTheme = "Sky Pastel"
            const t = makeRoot("empty")
            compare(Look.theme, "Sky Pastel")
            Shell.storedTheme = "No Such Theme"
            compare(Look.theme, "Lavender Haze")
            Shell.storedTheme = "Lavender Haze"
        }
    }
}
