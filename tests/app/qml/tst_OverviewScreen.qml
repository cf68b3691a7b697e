import QtQuick
import QtQuick.Controls
import QtTest
import Sparvel.App
import Sparvel.Look

// The home screen over a real model on fixture homes: headline and buttons in each phase, the kind
// tiles, the nothing-found and unread-places cards, and a scan started from the screen itself.
Item {
    id: scene
    width: 1000
    height: 760

    Component {
        id: screenComponent
        OverviewScreen { anchors.fill: parent }
    }

    // A grid of found kinds built over several frames, as the home screen builds it.
    property var gridModel: null
    property var gridKinds: []
    Component {
        id: gridComponent
        KindGrid { reviewModel: scene.gridModel; kinds: scene.gridKinds; found: true }
    }
    Loader {
        id: gridLoader
        width: scene.width
        asynchronous: true
    }

    TestCase {
        name: "OverviewScreen"
        when: windowShown

        function cleanup() {
            AccessibilitySettings.reduceMotion = false
            scene.height = 760
        }

        function makeScreen(flavour) {
            support.makeHome(flavour)
            const model = support.newModel()
            const screen = createTemporaryObject(screenComponent, scene, { reviewModel: model })
            waitForRendering(screen)
            return { model: model, screen: screen }
        }

        // Done, and drawn: controls that appear with the results are placed by the next frame's layout.
        function scan(model) {
            model.startScan()
            tryCompare(model, "phaseName", "done", 20000)
            waitForRendering(scene)
        }

        function text(screen, name) { return findChild(screen, name).text }
        // The grid of found kinds is built over a few frames after the results arrive.
        function foundTile(screen, kind) {
            tryVerify(() => findChild(screen, "tile." + kind) !== null, 5000, kind)
            return findChild(screen, "tile." + kind)
        }
        readonly property var twelveKinds: ["caches", "trash", "logs", "builds", "simulators", "installers", "old",
                                            "large", "duplicates", "versions", "leftovers", "mail"]

        function tiles(grid) {
            const found = []
            for (const kind of twelveKinds) {
                const tile = findChild(grid, "tile." + kind)
                if (tile) found.push(kind)
            }
            return found
        }

        function test_headlineAndMainButtonInEachPhase() {
            const t = makeScreen("one")
            const button = findChild(t.screen, "mainButton")
            compare(text(t.screen, "headlineTitle"), "Ready for a little tidy-up?")
            compare(text(t.screen, "headlineSubtitle"),
                    "Find caches, old downloads and large files. Nothing is removed until you review it.")
            compare(button.text, "Start Scan")
            compare(button.variant, "primary")
            t.model.deepScan = true
            compare(button.text, "Start Deep Scan")
            t.model.deepScan = false

            t.model.startScan()
            compare(text(t.screen, "headlineTitle"), "Looking around…")
            compare(text(t.screen, "headlineSubtitle"), "Checking " + t.model.currentLocation)
            compare(button.text, "Stop")
            compare(button.variant, "secondary")
            verify(!findChild(t.screen, "chooseFolderButton").visible)
            verify(!findChild(t.screen, "deepScanToggle").visible)
            verify(!findChild(t.screen, "lookForSection").visible)
            tryCompare(t.model, "phaseName", "done", 20000)

            compare(text(t.screen, "headlineTitle"), "Here’s what we found")
            compare(text(t.screen, "headlineSubtitle"),
                    Shell.doneSubtitle("Your Mac", 1, t.model.elapsed))
            verify(/^Your Mac · 1 items · \d+\.\d sec$/.test(text(t.screen, "headlineSubtitle")))
            compare(button.text, "Scan Again")
            verify(findChild(t.screen, "chooseFolderButton").visible)
        }

        function test_nothingFound() {
            const t = makeScreen("empty")
            scan(t.model)
            compare(text(t.screen, "headlineTitle"), "Nicely tidy")
            verify(findChild(t.screen, "nothingFoundCard").visible)
            verify(!findChild(t.screen, "clutterButton").visible)
            verify(!findChild(t.screen, "unreadPlacesCard").visible)
        }

        function test_idleGridFollowsTheScanMode() {
            const t = makeScreen("empty")
            const grid = findChild(t.screen, "idleGrid")
            compare(tiles(grid), twelveKinds.slice(0, 8))
            const tile = findChild(grid, "tile.caches")
            verify(!findChild(tile, "chevron").visible)
            verify(!findChild(tile, "shareBar").visible)
            verify(tile.height >= 128)
            compare(findChild(tile, "tileBlurb").text, "Data apps keep to load faster, including sandboxed apps. Most of it is rebuilt when needed.")
            mouseClick(findChild(t.screen, "deepSegment"))
            verify(t.model.deepScan)
            compare(tiles(grid), twelveKinds)
            compare(findChild(t.screen, "modeCaption").text.slice(0, 17), "Every folder in y")
            mouseClick(findChild(t.screen, "quickSegment"))
            verify(!t.model.deepScan)
            compare(findChild(t.screen, "modeCaption").text, "Standard folders, caches, logs and the Trash.")
        }

        // While a removal runs the switch shows it cannot be used, and neither segment answers a click.
        function test_theScanModeIsLockedWhileBusy() {
            const t = makeScreen("empty")
            const modeSwitch = findChild(t.screen, "modeSwitch")
            const deep = findChild(t.screen, "deepSegment")
            support.setBusy(t.model, true)
            verify(!deep.enabled)
            verify(modeSwitch.opacity < 1)
            mouseClick(deep)
            verify(!t.model.deepScan)
            t.model.deepScan = true
            mouseClick(findChild(t.screen, "quickSegment"))
            verify(t.model.deepScan)
            support.setBusy(t.model, false)
            compare(modeSwitch.opacity, 1)
            mouseClick(findChild(t.screen, "quickSegment"))
            verify(!t.model.deepScan)
        }

        function test_foundTileTexts_data() {
            return [
                { tag: "one item", flavour: "one", count: "1 item", label: "1 items" },
                { tag: "1,234 items", flavour: "many", count: "1,234 items", label: "1234 items" },
            ]
        }

        function test_foundTileTexts(data) {
            const t = makeScreen(data.flavour)
            scan(t.model)
            const tile = foundTile(t.screen, "logs")
            compare(findChild(tile, "tileTitle").text, "Old Logs")
            compare(findChild(tile, "tileSize").text, Look.byteCount(t.model.bytesForKind("logs")))
            compare(findChild(tile, "tileCount").text, data.count)
            verify(tile.Accessible.name.endsWith(", " + data.label), tile.Accessible.name)
            // The only kind found holds every byte: its fill covers the track.
            compare(tile.share, 1)
            compare(findChild(tile, "shareFill").width, findChild(tile, "shareBar").width)
        }

        function test_aTileOpensItsKind() {
            const t = makeScreen("one")
            scan(t.model)
            const opened = []
            t.screen.open.connect(kind => opened.push(kind))
            const tile = foundTile(t.screen, "logs")
            tryCompare(tile, "opacity", 1)
            mouseClick(tile)
            compare(opened, ["logs"])
        }

        function test_reduceMotionShowsTilesAtOnceAndHoverDoesNotScale() {
            AccessibilitySettings.reduceMotion = true
            const t = makeScreen("one")
            scan(t.model)
            const tile = foundTile(t.screen, "logs")
            compare(tile.opacity, 1)
            mouseMove(tile, tile.width / 2, tile.height / 2)
            tryVerify(() => tile.hovering)
            compare(tile.scale, 1)
            // With motion, the same hover lifts the tile. (Read at once: offscreen, Qt re-checks hover at a
            // stale cursor position once the tile starts to grow, which would end the hover under the test.)
            AccessibilitySettings.reduceMotion = false
            verify(tile.hovering)
            verify(tile.lifted)
            mouseMove(t.screen, 1, 1)
        }

        // Still, the found tiles are drawn as one texture over a copy of the screen's background lying exactly
        // where that background is, also once the screen scrolls; a hovered tile is drawn live again.
        function test_stillTilesAreDrawnAsOneAndAHoveredTileLive() {
            const t = makeScreen("one")
            scan(t.model)
            const tile = foundTile(t.screen, "logs")
            const grid = findChild(t.screen, "foundGrid")
            tryVerify(() => grid.drawnAsOne, 5000)
            const copy = findChild(grid, "backdropCopy")
            verify(copy.visible)
            for (const contentY of [0, 40]) {
                t.screen.flickable.contentY = contentY
                compare(copy.mapToItem(t.screen, 0, 0), Qt.point(0, 0), "scrolled by " + contentY)
                compare(Qt.size(copy.width, copy.height), Qt.size(t.screen.width, t.screen.height))
            }
            t.screen.flickable.contentY = 0

            mouseMove(tile, tile.width / 2, tile.height / 2)
            tryVerify(() => tile.hovering)
            verify(!grid.drawnAsOne)
            verify(!copy.visible)
            mouseMove(t.screen, 1, 1)
            tryVerify(() => grid.drawnAsOne, 5000)
        }

        // While the screen scrolls, by a flick or the wheel, the tiles draw live, and as one again once it rests.
        function test_tilesDrawLiveWhileTheScreenScrolls() {
            const t = makeScreen("mixed")
            scene.height = 420
            scan(t.model)
            foundTile(t.screen, "caches")
            const grid = findChild(t.screen, "foundGrid")
            const flickable = t.screen.flickable
            tryVerify(() => grid.drawnAsOne, 5000)
            verify(flickable.contentHeight > flickable.height + 200, "the screen can scroll")
            let liveWhileMoving = true
            const watch = () => { if (flickable.moving && grid.drawnAsOne) liveWhileMoving = false }
            flickable.contentYChanged.connect(watch)
            flickable.flick(0, -1500)
            tryVerify(() => flickable.moving)
            verify(!grid.drawnAsOne)
            tryVerify(() => !flickable.moving, 5000)
            tryVerify(() => grid.drawnAsOne, 5000)
            verify(flickable.contentY > 0)

            mouseWheel(flickable, 200, 200, 0, 120)
            tryVerify(() => flickable.moving)
            verify(!grid.drawnAsOne)
            mouseMove(t.screen, 1, 1) // off the tiles: a hovered one keeps the grid live
            tryVerify(() => !flickable.moving, 5000)
            tryVerify(() => grid.drawnAsOne, 5000)
            flickable.contentYChanged.disconnect(watch)
            verify(liveWhileMoving)
        }

        // A kind that empties while the grid's tiles are still being made: a tile dropped half-made asks
        // for no negative pause before it fades in. Each round drops it after one more slice of the build.
        function test_aKindDroppedWhileTheTilesAreMadeStaysQuiet() {
            failOnWarning(/Cannot set a duration of < 0/)
            scene.gridModel = support.newModel()
            for (let slices = 0; slices < 24; ++slices) {
                scene.gridKinds = twelveKinds
                gridLoader.sourceComponent = gridComponent
                for (let i = 0; i < slices; ++i) wait(0)
                scene.gridKinds = twelveKinds.filter(kind => kind !== "simulators")
                tryCompare(gridLoader, "status", Loader.Ready)
                compare(tiles(gridLoader.item).length, 11)
                gridLoader.sourceComponent = undefined
            }
        }

        function test_unreadPlacesCard() {
            const t = makeScreen("linked")
            scan(t.model)
            const card = findChild(t.screen, "unreadPlacesCard")
            verify(card.visible)
            compare(findChild(card, "unreadMessage").text,
                    "1 standard folders were skipped because they point somewhere else (a symlink). They aren’t included in the totals.")
            verify(findChild(card, "showDetailsButton").visible)
            verify(!findChild(card, "fullDiskAccessButton").visible)
        }

        function test_clutterButtonSelectsAndDeselects() {
            const t = makeScreen("mixed")
            scan(t.model)
            const button = findChild(t.screen, "clutterButton")
            verify(button.visible)
            compare(button.text, "Select All Clutter · " + Look.byteCount(t.model.clutterBytes))
            mouseClick(button)
            verify(t.model.clutterSelected)
            compare(button.text, "Deselect All Clutter")
            mouseClick(button)
            compare(t.model.selectionCount, 0)
        }

        function test_orbSegmentOnlyRequestsARoute() {
            const t = makeScreen("one")
            scan(t.model)
            findChild(t.screen, "heroOrb").select("logs")
            compare(t.model.requestedRoute, "logs")
        }

        function test_returnStartsAndEscapeStops() {
            const t = makeScreen("one")
            support.setSlowListings(true)
            keyClick(Qt.Key_Return)
            compare(t.model.phaseName, "scanning")
            wait(100)
            keyClick(Qt.Key_Escape)
            support.setSlowListings(false)
            tryCompare(t.model, "phaseName", "idle", 20000)
            compare(t.model.notice, "Scan canceled.")
        }

        function test_aScanStartedFromTheScreenShowsTheFoundKinds() {
            const t = makeScreen("mixed")
            mouseClick(findChild(t.screen, "mainButton"))
            compare(t.model.phaseName, "scanning")
            tryCompare(t.model, "phaseName", "done", 20000)
            tryVerify(() => findChild(t.screen, "foundGrid") !== null, 5000)
            const grid = findChild(t.screen, "foundGrid")
            // The grid's tiles arrive over a few frames.
            const expected = twelveKinds.filter(k => t.model.kindsWithItems.indexOf(k) >= 0)
            tryVerify(() => tiles(grid).length === expected.length, 5000)
            compare(tiles(grid), expected)
            for (const kind of ["caches", "trash", "logs", "installers", "large"]) {
                const tile = findChild(grid, "tile." + kind)
                verify(tile, kind)
                tryCompare(tile, "opacity", 1)
                verify(findChild(tile, "tileSize").text !== "", kind)
            }
        }
    }
}
