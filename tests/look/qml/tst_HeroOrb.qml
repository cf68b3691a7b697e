import QtQuick
import QtTest
import Sparvel.Look

// The hero orb: what each phase shows, the pointer rules, the callout and the accessibility label.
Item {
    id: scene
    width: 600
    height: 420

    TestCase {
        id: testCase
        name: "HeroOrb"
        when: windowShown
        width: 400
        height: 400

        readonly property var twoKinds: [
            { kind: "caches", bytes: 999999, count: 3 },
            { kind: "trash", bytes: 1, count: 1 }
        ]

        Component {
            id: orbComponent
            HeroOrb { x: 70; y: 70; diameter: 260 }
        }
        SignalSpy { id: selections; signalName: "select" }

        function init() {
            AccessibilitySettings.reduceMotion = false
            AccessibilitySettings.reduceTransparency = false
            Look.theme = "Lavender Haze"
            selections.clear()
        }

        function cleanupTestCase() { init() }

        function makeOrb(properties) {
            const orb = createTemporaryObject(orbComponent, scene, Object.assign({ segments: [], total: 0 }, properties))
            selections.target = orb
            return orb
        }

        // A point on the ring at turn fraction `turn`, `outside` points beyond the outer edge.
        function ringPoint(turn, outside) {
            const angle = turn * 2 * Math.PI - Math.PI / 2
            const rho = 130 + outside
            return Qt.point(130 + rho * Math.cos(angle), 130 + rho * Math.sin(angle))
        }

        function test_phases_data() {
            return [
                { tag: "idle", phase: ReviewModel.Phase.idle, label: "Ready to scan", timeline: false },
                { tag: "scanning", phase: ReviewModel.Phase.scanning, label: "Scanning", timeline: true },
                { tag: "done", phase: ReviewModel.Phase.done, label: "1 MB found", timeline: false },
            ]
        }

        function test_phases(data) {
            const orb = makeOrb({ phase: data.phase, segments: twoKinds, total: 1000000 })
            compare(orb.width, 260)
            compare(orb.height, 260)
            compare(orb.Accessible.name, data.label)
            compare(findChild(orb, "idleGlyph").visible, data.phase === ReviewModel.Phase.idle)
            compare(findChild(orb, "scanningGlyph").visible, data.phase === ReviewModel.Phase.scanning)
            compare(findChild(orb, "doneGlyph").visible, data.phase === ReviewModel.Phase.done)
            compare(findChild(orb, "scanArc").visible, data.phase === ReviewModel.Phase.scanning)
            compare(findChild(orb, "finishedRing").visible, data.phase === ReviewModel.Phase.done)
            compare(findChild(orb, "sparkles").count, data.phase === ReviewModel.Phase.scanning ? 5 : 0)
            // Only a scan runs the timeline; an idle or finished orb redraws nothing by itself.
            compare(orb.timelineRunning, data.timeline)
            if (!data.timeline) compare(orb.time, 0)
        }

        function test_estimatedTotal() {
            const orb = makeOrb({ phase: ReviewModel.Phase.done, segments: twoKinds, total: 3000000, estimated: true })
            compare(orb.Accessible.name, "\u2248 3 MB found")
            compare(findChild(orb, "centreTotal").text, "\u2248 3 MB")
        }

        function test_aNewTotalCrossFades() {
            const orb = makeOrb({ phase: ReviewModel.Phase.scanning, segments: twoKinds, total: 0 })
            // The scan's total arrives with the finished phase: it appears at once.
            orb.phase = ReviewModel.Phase.done
            orb.total = 1000000
            compare(orb.totalFade, 1)
            wait(0)
            orb.total = 3000000
            compare(orb.previousTotal, "1 MB")
            compare(findChild(orb, "centreTotal").text, "3 MB")
            verify(orb.totalFade < 1)
            tryCompare(orb, "totalFade", 1, 2000)
            // Under Reduce Motion the new total stands at once.
            AccessibilitySettings.reduceMotion = true
            orb.total = 5000000
            compare(orb.totalFade, 1)
            compare(findChild(orb, "centreTotal").text, "5 MB")
        }

        function test_reduceMotion() {
            AccessibilitySettings.reduceMotion = true
            const orb = makeOrb({ phase: ReviewModel.Phase.scanning })
            compare(orb.timelineRunning, false)
            compare(findChild(orb, "sparkles").count, 0)
            compare(findChild(orb, "scanArc").rotation, 0)
            orb.handleHover(250, 130)
            compare(orb.shownTiltX, 0)
            orb.phase = ReviewModel.Phase.done
            // The finished ring is drawn complete at once.
            compare(orb.reveal, 1)
        }

        function test_reduceTransparency() {
            AccessibilitySettings.reduceTransparency = true
            const orb = makeOrb({ phase: ReviewModel.Phase.idle })
            verify(!findChild(orb, "coreHighlight").visible)
            AccessibilitySettings.reduceTransparency = false
            verify(findChild(orb, "coreHighlight").visible)
        }

        function test_revealGrowsAfterAScan() {
            const orb = makeOrb({ phase: ReviewModel.Phase.scanning })
            compare(orb.reveal, 0)
            orb.phase = ReviewModel.Phase.done
            compare(orb.reveal, 0)
            tryCompare(orb, "reveal", 1, 3000)
            orb.phase = ReviewModel.Phase.idle
            compare(orb.reveal, 0)
        }

        function test_hoverHighlightsTheArcUnderThePointer() {
            const orb = makeOrb({ phase: ReviewModel.Phase.done, segments: twoKinds, total: 1000000 })
            const onCaches = ringPoint(0.4, -4)
            mouseMove(orb, onCaches.x, onCaches.y)
            compare(orb.hovered, "caches")
            verify(orb.highlightShown)
            tryCompare(findChild(orb, "callout"), "opacity", 1)
            compare(findChild(orb, "calloutTitle").text, "App Caches")
            const beside = ringPoint(0.4, 5)
            mouseMove(orb, beside.x, beside.y)
            compare(orb.hovered, "caches")
            const offRing = ringPoint(0.4, -40)
            mouseMove(orb, offRing.x, offRing.y)
            compare(orb.hovered, "")
            const onTrash = ringPoint(0.99, -4)
            mouseMove(orb, onTrash.x, onTrash.y)
            compare(orb.hovered, "trash")
            compare(findChild(orb, "calloutDetail").text, "1 byte \u00B7 1 item \u00B7 <1%")
        }

        // The pointer circling over the ring: the tilt, the laptop's focus and the highlight move on the
        // look's frame grid (never more pictures a second than its rate, also where frames come faster),
        // and once the pointer has left and they have settled, nothing changes any more.
        function test_hoverMovesOnTheFrameGrid_data() {
            return [
                { tag: "idle", phase: ReviewModel.Phase.idle, radius: -4 },
                { tag: "done", phase: ReviewModel.Phase.done, radius: -4 },
                { tag: "done, near the centre", phase: ReviewModel.Phase.done, radius: -100 },
            ]
        }

        function test_hoverMovesOnTheFrameGrid(data) {
            const orb = makeOrb({ phase: data.phase, segments: twoKinds, total: 1000000 })
            wait(50)
            const changes = { tilt: 0, focus: 0, fade: 0 }
            const highlight = findChild(orb, "highlight")
            orb.tiltXChanged.connect(() => changes.tilt += 1)
            orb.focusLevelChanged.connect(() => changes.focus += 1)
            highlight.opacityChanged.connect(() => changes.fade += 1)
            const started = Date.now()
            for (let i = 0; i < 150; ++i) {
                const p = ringPoint(i / 75, data.radius)
                mouseMove(orb, p.x, p.y)
                wait(5)
            }
            const seconds = (Date.now() - started) / 1000
            const rate = Look.emulatedGraphics ? 30 : 60
            verify(changes.tilt > 0)
            for (const name in changes)
                verify(changes[name] <= rate * seconds + 2, name + ": " + changes[name] + " changes in " + seconds + " s")
            mouseMove(scene, 2, 2)
            tryCompare(orb, "tiltX", 0, 3000)
            tryCompare(orb, "focusLevel", 0, 3000)
            tryCompare(highlight, "opacity", 0, 3000)
            // The springs settle within a couple of seconds; from then on nothing changes.
            let before = ""
            let after = JSON.stringify(changes)
            for (let i = 0; i < 15 && after !== before; ++i) {
                before = after
                wait(300)
                after = JSON.stringify(changes)
            }
            compare(after, before, "still moving")
        }

        function test_hoverBeforeAScanOnlyTilts() {
            const orb = makeOrb({ phase: ReviewModel.Phase.idle, segments: twoKinds })
            const p = ringPoint(0.25, -4)
            mouseMove(orb, p.x, p.y)
            compare(orb.hovered, "")
            tryVerify(() => orb.tiltX > 0.5)
            verify(orb.lastMove > 0)
            tryVerify(() => orb.focusLevel > 0.2)
        }

        function test_focusRelaxesAfterThePointerRests() {
            const orb = makeOrb({ phase: ReviewModel.Phase.idle })
            mouseMove(orb, 131, 129)
            compare(orb.focusTarget, 1 - 0.7 * Math.sqrt(2) / 130)
            tryVerify(() => orb.focusLevel > 0.9, 2000)
            // Still resting on the centre: 1.2 s later the laptop relaxes on its own.
            tryCompare(orb, "focusTarget", 0, 2000)
            tryCompare(orb, "focusLevel", 0, 3000)
        }

        function test_comingBackOnScreenGrowsTheRingAgain() {
            AccessibilitySettings.reduceMotion = false
            const orb = makeOrb({ phase: ReviewModel.Phase.done, segments: twoKinds, total: 1000000 })
            tryCompare(orb, "reveal", 1, 3000)
            orb.visible = false
            orb.visible = true
            verify(orb.reveal < 1)
            tryCompare(orb, "reveal", 1, 3000)
        }

        function test_goingOffScreenStopsTheRingGrowing() {
            const orb = makeOrb({ phase: ReviewModel.Phase.done, segments: twoKinds, total: 1000000 })
            verify(orb.reveal < 1)
            orb.visible = false
            compare(orb.reveal, 1, "hidden, the ring rests complete")
            verify(!findChild(orb, "revealAnimation").running, "and nothing animates it")
            orb.visible = true
            verify(orb.reveal < 1, "back on screen, it grows again")
            verify(findChild(orb, "revealAnimation").running)
        }

        function test_clicks() {
            const orb = makeOrb({ phase: ReviewModel.Phase.done, segments: twoKinds, total: 1000000 })
            const onCaches = ringPoint(0.3, -4)
            // Without hover a first click highlights and a second opens.
            orb.handleTap(onCaches.x, onCaches.y)
            compare(orb.hovered, "caches")
            compare(selections.count, 0)
            orb.handleTap(onCaches.x, onCaches.y)
            compare(selections.count, 1)
            compare(selections.signalArguments[0][0], "caches")
            // Clicking the core clears the highlight.
            orb.handleTap(130, 130)
            compare(orb.hovered, "")
            compare(selections.count, 1)
        }

        function test_clicksBeforeAScanDoNothing() {
            const orb = makeOrb({ phase: ReviewModel.Phase.scanning, segments: twoKinds })
            const p = ringPoint(0.3, -4)
            orb.handleTap(p.x, p.y)
            orb.handleTap(p.x, p.y)
            compare(orb.hovered, "")
            compare(selections.count, 0)
        }

        function test_phaseChangeClearsTheHighlight() {
            const orb = makeOrb({ phase: ReviewModel.Phase.done, segments: twoKinds, total: 1000000 })
            const onTrash = ringPoint(0.99, -4)
            orb.handleTap(onTrash.x, onTrash.y)
            compare(orb.hovered, "trash")
            orb.phase = ReviewModel.Phase.idle
            compare(orb.hovered, "")
        }

        function test_highlightNeedsAnArcOfItsKind() {
            const orb = makeOrb({ phase: ReviewModel.Phase.done, segments: twoKinds, total: 1000000 })
            const onTrash = ringPoint(0.99, -4)
            orb.handleTap(onTrash.x, onTrash.y)
            compare(orb.hovered, "trash")
            verify(orb.highlightShown)
            orb.segments = [twoKinds[0]]
            compare(orb.hovered, "trash")
            verify(!orb.highlightShown)
            tryCompare(findChild(orb, "callout"), "opacity", 0)
        }

        function test_loneArcCalloutSitsCentredBelowTheCore() {
            const orb = makeOrb({ phase: ReviewModel.Phase.done, segments: [{ kind: "large", bytes: 5000000, count: 1 }], total: 5000000 })
            const p = ringPoint(0.7, -4)
            mouseMove(orb, p.x, p.y)
            compare(orb.hovered, "large")
            const callout = findChild(orb, "callout")
            tryCompare(callout, "opacity", 1)
            fuzzyCompare(callout.x + callout.width / 2, 130, 0.01)
            fuzzyCompare(callout.y + callout.height / 2, 130 + 0.36 * 260, 0.01)
            compare(findChild(orb, "calloutDetail").text, "5 MB \u00B7 1 item \u00B7 100%")
        }

        function test_pointerLeavingRelaxes() {
            const orb = makeOrb({ phase: ReviewModel.Phase.done, segments: twoKinds, total: 1000000 })
            const p = ringPoint(0.3, -4)
            mouseMove(orb, p.x, p.y)
            compare(orb.hovered, "caches")
            orb.handleExit()
            compare(orb.hovered, "")
            tryCompare(orb, "tiltX", 0, 3000)
            tryCompare(orb, "focusLevel", 0, 3000)
        }

        function test_everyThemeDrawsTheOrb_data() {
            return Look.themes.map(theme => ({ tag: theme, theme: theme }))
        }

        function test_everyThemeDrawsTheOrb(data) {
            Look.theme = data.theme
            for (const phase of [ReviewModel.Phase.idle, ReviewModel.Phase.scanning, ReviewModel.Phase.done]) {
                const orb = makeOrb({ phase: phase, segments: twoKinds, total: 1000000 })
                verify(orb !== null)
            }
        }
    }
}
