import QtQuick
import QtTest
import Sparvel.Look

// The shared components in every theme and under Reduce Motion and Reduce Transparency.
Item {
    id: scene
    width: 600
    height: 420

    TestCase {
        id: testCase
        name: "Components"
        when: windowShown
        width: 600
        height: 400

        Component { id: backgroundComponent; AmbientBackground { width: 300; height: 200; animated: false } }
        Component {
            id: cardComponent
            GlassCard {
                radius: 24
                padding: 20
                Rectangle { width: 100; height: 40 }
            }
        }
        Component { id: badgeComponent; IconBadge { symbol: "trash.fill"; light: "#D9DEEA"; deep: "#8E97B0"; size: 38 } }
        Component {
            id: hoveredRowComponent
            Item {
                id: row
                property bool hovered: true
                property alias badge: rowBadge
                IconBadge { id: rowBadge; symbol: "doc.fill"; light: "#FFCADB"; deep: "#EE84AA"; size: 38; rowHovered: row.hovered }
            }
        }
        Component { id: pillComponent; PillButton { text: "Start Scan" } }
        Component { id: checkComponent; SelectionCheck { isOn: false } }

        function init() {
            AccessibilitySettings.reduceMotion = false
            AccessibilitySettings.reduceTransparency = false
            Look.theme = "Lavender Haze"
        }

        function cleanupTestCase() { init() }

        function test_themes_data() {
            return Look.themes.map(theme => ({ tag: theme, theme: theme }))
        }

        function test_themes(data) {
            Look.theme = data.theme
            compare(Look.theme, data.theme)
            compare(Look.palette.mesh.length, 9)
            for (const component of [backgroundComponent, cardComponent, badgeComponent, pillComponent, checkComponent]) {
                const item = createTemporaryObject(component, scene)
                verify(item !== null)
            }
            const check = createTemporaryObject(checkComponent, scene, { isOn: true })
            compare(findChild(check, "checkCircle").fill[0], Look.palette.accent)
        }

        Component { id: orbComponent; HeroOrb { segments: []; total: 0 } }

        function test_everyComponentInEverySetting_data() {
            const rows = []
            for (const theme of Look.themes)
                for (const motion of [false, true])
                    for (const transparency of [false, true])
                        rows.push({ tag: theme + (motion ? ", Reduce Motion" : "") + (transparency ? ", Reduce Transparency" : ""),
                                    theme: theme, motion: motion, transparency: transparency })
            return rows
        }

        function test_everyComponentInEverySetting(data) {
            Look.theme = data.theme
            AccessibilitySettings.reduceMotion = data.motion
            AccessibilitySettings.reduceTransparency = data.transparency
            const background = createTemporaryObject(backgroundComponent, scene, { animated: true })
            compare(background.timelineRunning, !data.motion && !data.transparency)
            const card = createTemporaryObject(cardComponent, scene)
            compare(findChild(card, "cardMaterial").overlay.length, data.transparency ? 0 : 2)
            const badge = createTemporaryObject(badgeComponent, scene, { size: 46, rowHovered: true })
            compare(badge.moving, !data.motion)
            const pill = createTemporaryObject(pillComponent, scene, { variant: "secondary" })
            compare(pill.labelColor, Look.palette.ink)
            const check = createTemporaryObject(checkComponent, scene, { isOn: true })
            compare(findChild(check, "checkCircle").fill[1], Look.palette.accentDeep)
            for (const phase of [ReviewModel.Phase.idle, ReviewModel.Phase.scanning, ReviewModel.Phase.done]) {
                const orb = createTemporaryObject(orbComponent, scene, { phase: phase })
                compare(orb.timelineRunning, phase === ReviewModel.Phase.scanning && !data.motion)
                compare(findChild(orb, "coreHighlight").visible, !data.transparency)
            }
        }

        function test_themeFallsBackToLavender() {
            Look.theme = "Sky Pastel"
            Look.theme = "sky pastel"
            compare(Look.theme, "Lavender Haze")
            compare(Look.palette.accent, Qt.color("#A48BF5"))
        }

        function test_background() {
            const background = createTemporaryObject(backgroundComponent, scene, { animated: false })
            compare(background.timelineRunning, false)
            compare(background.centre, Qt.point(0.5, 0.6))
            background.animated = true
            compare(background.timelineRunning, true)
            tryVerify(() => background.time > 0)
            AccessibilitySettings.reduceMotion = true
            compare(background.timelineRunning, false)
            // Frozen at t = 0, not at the last drawn moment.
            compare(background.time, 0)
            compare(background.centre, Qt.point(0.5, 0.6))
            AccessibilitySettings.reduceMotion = false
            AccessibilitySettings.reduceTransparency = true
            compare(background.timelineRunning, false)
            verify(background.solid)
        }

        function test_glassCard() {
            const card = createTemporaryObject(cardComponent, scene)
            compare(card.implicitWidth, 140)
            compare(card.implicitHeight, 80)
            const material = findChild(card, "cardMaterial")
            compare(material.overlay.length, 2)
            compare(material.fill[0].a < 1, true)
            compare(material.shadows.length, 2)
            AccessibilitySettings.reduceTransparency = true
            compare(material.overlay.length, 0)
            compare(material.fill[0], Look.palette.surface)
            // The rim and the shadows stay.
            compare(material.rim.length, 3)
            compare(material.shadows.length, 2)
        }

        function test_badgeLifting_data() {
            return [
                { tag: "24 in a hovered row", size: 24, lifted: false },
                { tag: "26 in a hovered row", size: 26, lifted: true },
                { tag: "46 in a hovered row", size: 46, lifted: true },
            ]
        }

        function test_badgeLifting(data) {
            const row = createTemporaryObject(hoveredRowComponent, scene)
            row.badge.size = data.size
            compare(row.badge.width, data.size)
            compare(row.badge.rowHovered, true)
            compare(row.badge.lifted, data.lifted)
            compare(row.badge.moving, data.lifted)
            row.hovered = false
            compare(row.badge.lifted, false)
        }

        function test_badgeOutsideARowNeverLifts() {
            const badge = createTemporaryObject(badgeComponent, scene, { size: 64 })
            compare(badge.rowHovered, false)
            compare(badge.lifted, false)
        }

        function test_badgeUnderReduceMotionDeepensItsShadowOnly() {
            AccessibilitySettings.reduceMotion = true
            const row = createTemporaryObject(hoveredRowComponent, scene)
            row.badge.size = 46
            verify(row.badge.lifted)
            verify(!row.badge.moving)
            // The shadow deepens with its spring; nothing grows or rises.
            const face = findChild(row.badge, "badgeFace")
            tryVerify(() => Math.abs(face.shadows[0].radius - 0.32 * 46) < 1e-6)
            fuzzyCompare(face.shadows[0].color.a, 0.5, 0.01)
            compare(row.badge.rise, 0)
            compare(face.scale, 1)
        }

        function test_pill_data() {
            return [
                { tag: "primary", variant: "primary", large: false, label: "white" },
                { tag: "secondary large", variant: "secondary", large: true, label: "ink" },
                { tag: "destructive", variant: "destructive", large: false, label: "white" },
            ]
        }

        function test_pill(data) {
            const pill = createTemporaryObject(pillComponent, scene, { variant: data.variant, large: data.large })
            compare(pill.leftPadding, data.large ? 30 : 18)
            compare(pill.topPadding, data.large ? 15 : 9)
            compare(pill.font.pixelSize, data.large ? 17 : 14)
            compare(pill.labelColor, data.label === "white" ? Qt.color("white") : Look.palette.ink)
            compare(pill.opacity, 1)
            pill.enabled = false
            compare(pill.opacity, 0.5)
            // Reduce Transparency keeps the secondary pill's frosted fill.
            AccessibilitySettings.reduceTransparency = true
            if (data.variant === "secondary") compare(findChild(pill, "pillFill").fill[0].a, 0.6)
        }

        function test_pillShrinksWhilePressedUnlessMotionIsReduced() {
            const pill = createTemporaryObject(pillComponent, scene)
            mousePress(pill, pill.width / 2, pill.height / 2)
            verify(pill.pressed)
            tryCompare(pill, "scale", 0.97)
            mouseRelease(pill, pill.width / 2, pill.height / 2)
            tryCompare(pill, "scale", 1)
            AccessibilitySettings.reduceMotion = true
            mousePress(pill, pill.width / 2, pill.height / 2)
            compare(pill.scale, 1)
            mouseRelease(pill, pill.width / 2, pill.height / 2)
        }

        function test_pillReactsOnlyInsideItsCapsule() {
            const pill = createTemporaryObject(pillComponent, scene)
            let clicks = 0
            pill.clicked.connect(() => clicks += 1)
            mouseClick(pill, 1, 1)
            compare(clicks, 0)
            mouseClick(pill, pill.width / 2, pill.height / 2)
            compare(clicks, 1)
        }

        function test_selectionCheck_data() {
            return [
                { tag: "on", isOn: true, enabled: true, opacity: 1, rimAlpha: 0.6, tick: 1 },
                { tag: "off", isOn: false, enabled: true, opacity: 1, rimAlpha: 0.35, tick: 0 },
                { tag: "on, disabled", isOn: true, enabled: false, opacity: 0.4, rimAlpha: 0.6, tick: 1 },
                { tag: "off, disabled", isOn: false, enabled: false, opacity: 0.4, rimAlpha: 0.15, tick: 0 },
            ]
        }

        function test_selectionCheck(data) {
            const check = createTemporaryObject(checkComponent, scene, { isOn: data.isOn, enabled: data.enabled })
            compare(check.width, 24)
            compare(check.height, 24)
            compare(check.opacity, data.opacity)
            const circle = findChild(check, "checkCircle")
            compare(circle.fill.length, data.isOn ? 2 : 1)
            fuzzyCompare(circle.rim[0].a, data.rimAlpha, 0.01)
            tryCompare(findChild(check, "checkTick"), "opacity", data.tick)
        }
    }
}
