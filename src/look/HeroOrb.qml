pragma ComponentBehavior: Bound
import QtQuick
import Sparvel.Look
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects

// The round dial of the home screen: a glossy sphere with a laptop before the first scan, a rotating
// multicoloured arc while scanning, and after a scan a ring with one arc per kind and the total in the
// centre. Pointing at an arc shows its callout; clicking the highlighted arc emits `select(kind)`.
// Segments are [{kind: "caches", bytes, count}] in ring order; `phase` is the model's
// ReviewModel.Phase (idle, scanning, done).
Item {
    id: orb

    required property int phase
    required property var segments
    required property real total
    property bool estimated: false
    property real diameter: 260

    signal select(string kind)

    // View state, read by tests and screenshots; only the orb's own handlers write it.
    readonly property alias reveal: revealState.value
    readonly property alias hovered: hoverState.kind
    readonly property alias tiltX: tiltXSpring.value
    readonly property alias tiltY: tiltYSpring.value
    readonly property alias focusLevel: focusLevelState.value
    // Where `focusLevel` is heading; the rules compare against it, not against the value on screen.
    readonly property alias focusTarget: focusState.target
    readonly property alias lastMove: focusState.lastMove
    // Seconds since 1 January 2001 while the timeline runs, else 0.
    readonly property alias time: timeline.seconds

    readonly property bool idle: phase === ReviewModel.Phase.idle
    readonly property bool scanning: phase === ReviewModel.Phase.scanning
    readonly property bool done: phase === ReviewModel.Phase.done
    readonly property real d: diameter
    readonly property real coreSide: 0.64 * d
    readonly property bool reduceMotion: AccessibilitySettings.reduceMotion
    readonly property bool reduceTransparency: AccessibilitySettings.reduceTransparency
    readonly property bool timelineRunning: scanning && !reduceMotion && visible
    readonly property real shownTiltX: reduceMotion ? 0 : tiltX
    readonly property real shownTiltY: reduceMotion ? 0 : tiltY
    readonly property var hoveredArc: done && hovered !== "" ? OrbMath.arcOf(segments, hovered) : ({})
    readonly property bool highlightShown: hoveredArc.kind !== undefined
    readonly property string centreTotal: Look.byteCount(total, estimated)

    // The ring's reveal and the laptop's focus are animated every frame but shown on the frame grid.
    SteppedNumber {
        id: revealState
        animating: revealAnimation.running
    }
    QtObject {
        id: hoverState
        property string kind: ""
    }
    SteppedNumber {
        id: focusLevelState
        animating: focusAnimation.running
    }
    QtObject {
        id: focusState
        property real target: 0
        property int lastMove: 0
    }
    // The time-driven layers' clock: it ticks on the look's frame grid, and only while a scan runs with
    // motion.
    GridClock {
        id: timeline
        property real seconds: 0
        running: orb.timelineRunning
        onTick: (now) => seconds = now
        onRunningChanged: seconds = running ? Look.referenceSeconds() : 0
    }
    // The tilt follows the pointer like an interactive spring that keeps its speed.
    FollowingSpring { id: tiltXSpring }
    FollowingSpring { id: tiltYSpring }
    // The highlight and the callout come and go together: 0 gone, 1 shown.
    FollowingSpring { id: highlightFade }

    width: d
    height: d
    implicitWidth: d
    implicitHeight: d

    Accessible.role: Accessible.Graphic
    Accessible.name: OrbMath.accessibilitySummary(phase, total, estimated)

    component GlyphShadow: Effects.DropShadow {
        cached: true
        transparentBorder: true
        color: Look.faded(Look.palette.accentDeep, 0.5)
        radius: 6
        samples: 13
        verticalOffset: 3
    }

    // The total as it was, fading out while the new one fades in.
    readonly property alias previousTotal: totalState.previous
    readonly property alias totalFade: totalState.fade
    QtObject {
        id: totalState
        property string previous: ""
        property string settled: ""
        property real fade: 1
    }
    onCentreTotalChanged: {
        totalState.previous = totalState.settled
        totalState.settled = centreTotal
        totalFadeAnimation.stop()
        // Nothing to fade from when the orb first shows a total.
        if (reduceMotion || phase !== ReviewModel.Phase.done || totalState.previous === "") {
            totalState.fade = 1
            return
        }
        totalState.fade = 0
        totalFadeAnimation.start()
    }
    NumberAnimation { id: totalFadeAnimation; target: totalState; property: "fade"; to: 1; duration: 350; easing.type: Easing.InOutQuad }

    component IdleGlyph: Item {
        anchors.centerIn: parent
        width: laptop.width
        height: laptop.height
        FocusingLaptop {
            id: laptop
            laptopWidth: 0.3 * orb.d
            lineWidth: Math.max(0.011 * orb.d, 1.5)
            focusLevel: orb.reduceMotion ? 0 : orb.focusLevel
            maxNarrowing: 0.42
        }
        SparkleStar {
            size: 0.07 * orb.d
            x: parent.width - width + 0.06 * orb.d
            y: -0.05 * orb.d
        }
    }

    component ScanningGlyph: SymbolText {
        anchors.centerIn: parent
        symbol: "magnifyingglass"
        size: 0.15 * orb.d
    }

    component TotalText: Text {
        Accessible.ignored: true
        width: parent.width
        height: parent.height
        color: "white"
        font: Look.roundedFont(0.11 * orb.d, Font.Bold)
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 0.055 * orb.d
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
    }

    component DoneGlyph: Column {
        anchors.centerIn: parent
        width: orb.coreSide - 0.16 * orb.d
        spacing: 2
        Item {
            width: parent.width
            height: Math.ceil(0.11 * orb.d * 1.2)
            TotalText {
                visible: orb.totalFade < 1
                text: orb.previousTotal
                opacity: 1 - orb.totalFade
            }
            TotalText {
                objectName: "centreTotal"
                text: orb.centreTotal
                opacity: orb.totalFade
            }
        }
        Text {
            Accessible.ignored: true
            width: parent.width
            text: "to review"
            color: "white"
            opacity: 0.85
            font: Look.roundedFont(0.05 * orb.d, Font.DemiBold)
            horizontalAlignment: Text.AlignHCenter
        }
    }

    function setHovered(kind) {
        if (kind !== hoverState.kind) hoverState.kind = kind
    }

    function animate(animation, target) {
        animation.stop()
        animation.to = target
        animation.start()
    }

    // Under Reduce Motion the laptop keeps still (focus 0) and nothing is animated.
    function animateFocus(target, duration) {
        focusState.target = reduceMotion ? 0 : target
        focusAnimation.stop()
        if (reduceMotion) {
            focusLevelState.moving = 0
            return
        }
        focusAnimation.duration = duration
        animate(focusAnimation, target)
    }

    function tiltTowards(x, y, response, dampingFraction, blend) {
        if (reduceMotion) return
        tiltXSpring.animateTo(x, response, dampingFraction, blend)
        tiltYSpring.animateTo(y, response, dampingFraction, blend)
    }

    function fadeHighlight() {
        const shown = highlightShown ? 1 : 0
        if (reduceMotion) highlightFade.jumpTo(shown)
        else highlightFade.animateTo(shown, 0.22, 0.85)
    }

    function handleHover(x, y) {
        const tx = Math.max(-1, Math.min(1, (x - d / 2) / (d / 2)))
        const ty = Math.max(-1, Math.min(1, (y - d / 2) / (d / 2)))
        tiltTowards(tx, ty, 0.35, 0.8, 0.25)
        const targetFocus = 1 - 0.7 * Math.min(Math.sqrt(tx * tx + ty * ty), 1)
        if (Math.abs(targetFocus - focusTarget) > 0.04) animateFocus(targetFocus, 900)
        focusState.lastMove += 1
        if (phase === ReviewModel.Phase.done) setHovered(OrbMath.kindAt(segments, x, y, d))
    }

    function handleExit() {
        tiltTowards(0, 0, 0.6, 0.6, 0)
        animateFocus(0, 1100)
        if (phase === ReviewModel.Phase.done) setHovered("")
    }

    function handleTap(x, y) {
        const kind = phase === ReviewModel.Phase.done ? OrbMath.kindAt(segments, x, y, d) : ""
        if (kind === "") setHovered("")
        else if (kind === hovered) select(kind)
        else setHovered(kind)
    }

    function updateReveal() {
        if (phase === ReviewModel.Phase.done && !reduceMotion) {
            revealAnimation.stop()
            revealState.moving = 0
            revealAnimation.start()
        } else {
            restReveal()
        }
    }

    // The ring as it rests in the current phase, with no growth under way.
    function restReveal() {
        revealAnimation.stop()
        revealState.moving = phase === ReviewModel.Phase.done ? 1 : 0
    }

    // Turning Reduce Motion on stops whatever moves and shows the resting picture.
    function stopMotion() {
        tiltXSpring.jumpTo(0)
        tiltYSpring.jumpTo(0)
        fadeHighlight()
        relaxTimer.stop()
        animateFocus(0, 0)
        totalFadeAnimation.stop()
        totalState.fade = 1
        updateReveal()
    }

    onPhaseChanged: {
        hoverState.kind = ""
        updateReveal()
        // A total that arrives with the phase (the same turn of the event loop) appears without a fade;
        // later changes cross-fade from it.
        totalFadeAnimation.stop()
        totalState.fade = 1
        totalState.settled = ""
        Qt.callLater(() => totalState.settled = centreTotal) // qmllint disable type
    }
    onReduceMotionChanged: if (reduceMotion) stopMotion()
    onHighlightShownChanged: fadeHighlight()
    onLastMoveChanged: {
        relaxTimer.stop()
        if (focusTarget > 0) relaxTimer.start()
    }
    // Off screen the ring rests, so a growth left under way draws no frames nobody sees; it grows
    // again when the orb comes back.
    onVisibleChanged: visible ? updateReveal() : restReveal()
    Component.onCompleted: {
        totalState.settled = centreTotal
        updateReveal()
    }

    // A true ease-in-out curve.
    NumberAnimation {
        id: focusAnimation
        target: focusLevelState
        property: "moving"
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
    }
    SequentialAnimation {
        id: revealAnimation
        objectName: "revealAnimation"
        PauseAnimation { duration: 100 }
        SpringNumberAnimation { target: revealState; property: "moving"; from: 0; to: 1; response: 1.1; dampingFraction: 0.85 }
    }

    // The laptop relaxes 1.2 s after the pointer stops moving.
    Timer {
        id: relaxTimer
        interval: 1200
        onTriggered: orb.animateFocus(0, 1400)
    }


    // 1. Glow. Drawn once into a multisampled layer with a margin, so its rim is smooth and breathing
    // only scales the finished layer (smoothly filtered) instead of drawing the circle again.
    Shape {
        id: glow
        objectName: "orbGlow"
        readonly property real margin: 2
        anchors.fill: parent
        anchors.margins: -margin
        scale: orb.scanning ? 1.15 + 0.05 * Math.sin(2 * orb.time) : 1.15
        layer.enabled: true
        layer.samples: 4
        layer.smooth: true
        ShapePath {
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: glow.margin + orb.d / 2; centerY: glow.margin + orb.d / 2; centerRadius: 0.62 * orb.d
                focalX: glow.margin + orb.d / 2; focalY: glow.margin + orb.d / 2; focalRadius: 0.2 * orb.d
                GradientStop { position: 0; color: Look.faded(Look.palette.accent, orb.reduceTransparency ? 0.15 : 0.35) }
                GradientStop { position: 1; color: Look.faded(Look.palette.accent, 0) }
            }
            PathAngleArc {
                centerX: glow.margin + orb.d / 2; centerY: glow.margin + orb.d / 2
                radiusX: orb.d / 2; radiusY: orb.d / 2
                startAngle: 0; sweepAngle: 360
            }
        }
    }

    // 2. Track.
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        antialiasing: true
        color: "transparent"
        border.width: 0.07 * orb.d
        border.color: Qt.rgba(1, 1, 1, 0.55)
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        antialiasing: true
        color: "transparent"
        border.width: 0.07 * orb.d
        border.color: Look.faded(Look.palette.accent, 0.12)
    }

    // 3. Phase ring: the scanning arc.
    ArcBand {
        objectName: "scanArc"
        anchors.fill: parent
        anchors.margins: -bleed
        visible: orb.scanning
        start: 0
        end: 0.72
        bandWidth: 0.07 * orb.d
        exponent: 3
        stops: [
            { position: 0, color: Look.faded(Kinds.deep("caches"), 0.9) },
            { position: 0.2, color: Look.faded(Kinds.deep("logs"), 0.9) },
            { position: 0.4, color: Look.faded(Kinds.deep("installers"), 0.9) },
            { position: 0.6, color: Look.faded(Kinds.deep("large"), 0.9) },
            { position: 0.8, color: Look.faded(Kinds.deep("caches"), 0.9) },
            { position: 1, color: Look.faded(Kinds.deep("caches"), 0) }
        ]
        rotation: orb.reduceMotion ? 0 : (140 * orb.time) % 360 + 90
    }

    // 3. Phase ring: the finished ring and its shadow.
    Item {
        objectName: "finishedRing"
        anchors.fill: parent
        visible: orb.done

        ArcBand {
            id: ring
            anchors.fill: parent
            anchors.margins: -bleed
            visible: false
            start: 0
            end: Math.min(orb.reveal, 1)
            bandWidth: 0.07 * orb.d
            exponent: 3
            evenOdd: true
            stops: OrbMath.ringStops(orb.segments, Look.palette.accent)
        }
        Effects.DropShadow {
            cached: true
            anchors.fill: ring
            source: ring
            transparentBorder: true
            color: Look.faded(Look.palette.accentDeep, 0.22)
            radius: 6
            samples: 13
            verticalOffset: 3
        }
    }

    // 3. The highlight of the pointed-at kind, 4 points beyond the ring on both sides.
    Item {
        id: highlight
        objectName: "highlight"
        x: -4
        y: -4
        width: orb.d + 8
        height: orb.d + 8
        visible: opacity > 0
        opacity: highlightFade.value
        scale: 0.98 + 0.02 * highlightFade.value

        property var arc: ({ kind: "", start: 0, end: 0 })
        Connections {
            target: orb
            function onHoveredArcChanged() { if (orb.highlightShown) highlight.arc = orb.hoveredArc }
        }

        ArcBand {
            id: highlightBand
            anchors.fill: parent
            anchors.margins: -bleed
            visible: false
            start: highlight.arc.start
            end: highlight.arc.end
            bandWidth: 0.07 * orb.d + 8
            exponent: 3
            evenOdd: true
            color: Kinds.deep(highlight.arc.kind)
            strokeColor: Qt.rgba(1, 1, 1, 0.9)
            strokeWidth: 1.5
        }
        Effects.DropShadow {
            cached: true
            anchors.fill: highlightBand
            source: highlightBand
            transparentBorder: true
            color: Look.faded(Kinds.deep(highlight.arc.kind), 0.45)
            radius: 8
            samples: 17
            verticalOffset: 3
        }
    }

    // 4. Sparkles, only while scanning with motion allowed.
    Repeater {
        objectName: "sparkles"
        model: orb.scanning && !orb.reduceMotion ? 5 : 0
        delegate: SparkleStar {
            required property int index
            readonly property real orbit: (0.36 + 0.03 * (index % 3)) * orb.d
            readonly property real angle: 1.3 * index + (0.7 + 0.18 * index) * orb.time
            size: 2 * index + 8
            glowColor: Look.faded(Look.palette.accent, 0.9)
            glowRadius: 4
            x: orb.d / 2 + orbit * Math.cos(angle) - width / 2
            y: orb.d / 2 + orbit * Math.sin(angle) - height / 2
            opacity: 0.55 + 0.45 * Math.sin(3 * orb.time + index)
        }
    }

    // 5. Core.
    Item {
        id: coreFrame
        anchors.centerIn: parent
        width: orb.coreSide
        height: orb.coreSide
        scale: orb.scanning && !orb.reduceMotion ? 1 + 0.015 * Math.sin(2.4 * orb.time) : 1

        SoftShadow {
            color: Look.faded(Look.palette.accentDeep, 0.35)
            shadowRadius: 24
            offsetX: -8 * orb.shownTiltX
            offsetY: 14 - 6 * orb.shownTiltY
            shapeRadius: orb.coreSide / 2
        }

        Item {
            id: core
            objectName: "core"
            anchors.fill: parent
            transform: Matrix4x4 {
                matrix: Look.perspectiveTurn(orb.shownTiltX * 14, -orb.shownTiltY * 14,
                                             Qt.point(core.width / 2, core.height / 2), core.width / 0.6)
            }

            Shape {
                id: sphere
                // Smooth edges without a multisampled window: drawn once into a multisampled layer, with
                // a margin so the smoothed edge stays inside it.
                readonly property real margin: 2
                anchors.fill: parent
                anchors.margins: -margin
                layer.enabled: true
                layer.samples: 4
                layer.smooth: true
                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: RadialGradient {
                        centerX: sphere.margin + 0.35 * core.width; centerY: sphere.margin + 0.3 * core.height
                        centerRadius: 0.75 * core.width
                        focalX: sphere.margin + 0.35 * core.width; focalY: sphere.margin + 0.3 * core.height; focalRadius: 2
                        GradientStop { position: 0; color: "white" }
                        GradientStop { position: 0.5; color: Look.palette.mesh[1] }
                        GradientStop { position: 1; color: Look.faded(Look.palette.accent, 0.85) }
                    }
                    PathAngleArc {
                        centerX: sphere.margin + core.width / 2; centerY: sphere.margin + core.height / 2
                        radiusX: core.width / 2; radiusY: core.height / 2
                        startAngle: 0; sweepAngle: 360
                    }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                antialiasing: true
                gradient: Gradient {
                    GradientStop { position: 0; color: Look.faded(Look.palette.accentDeep, 0) }
                    GradientStop { position: 1; color: Look.faded(Look.palette.accentDeep, 0.35) }
                }
            }
            Shape {
                id: coreHighlight
                objectName: "coreHighlight"
                visible: !orb.reduceTransparency
                readonly property real ellipseWidth: 0.62 * core.width
                readonly property real ellipseHeight: 0.34 * core.width
                // Room around the ellipse for its blur and smoothed edge, inside the layer.
                readonly property real margin: 4
                x: core.width / 2 - ellipseWidth / 2 - margin - 0.07 * core.width * orb.shownTiltX
                y: core.height / 2 - ellipseHeight / 2 - margin - 0.26 * core.width - 0.05 * core.width * orb.shownTiltY
                width: ellipseWidth + 2 * margin
                height: ellipseHeight + 2 * margin
                // Its edge blurred by a point; the layer is multisampled like the window.
                layer.enabled: visible
                layer.samples: 4
                layer.effect: Effects.GaussianBlur { radius: 2; samples: 5; cached: true }
                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: LinearGradient {
                        x1: 0; y1: coreHighlight.margin; x2: 0; y2: coreHighlight.margin + coreHighlight.ellipseHeight
                        GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.95) }
                        GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0) }
                    }
                    PathAngleArc {
                        centerX: coreHighlight.width / 2; centerY: coreHighlight.height / 2
                        radiusX: coreHighlight.ellipseWidth / 2; radiusY: coreHighlight.ellipseHeight / 2
                        startAngle: 0; sweepAngle: 360
                    }
                }
            }
            GradientShape {
                anchors.fill: parent
                anchors.margins: -bleed
                capsule: true
                rim: ["white", Qt.rgba(1, 1, 1, 0.2)]
                rimFrom: Qt.point(0, 0)
                rimTo: Qt.point(0, 1)
                rimWidth: 1.5
            }

            // The glyph of each phase, shifted towards the pointer. Each phase has its own shadow, drawn
            // from a hidden copy (a hidden source never has to be re-captured); the glyph itself is drawn
            // again over it so its text stays crisp.
            Item {
                id: glyphFrame
                anchors.fill: parent
                transform: Translate { x: 0.06 * core.width * orb.shownTiltX; y: 0.06 * core.width * orb.shownTiltY }

                IdleGlyph { id: idleSource; visible: false }
                GlyphShadow { anchors.fill: idleSource; source: idleSource; visible: orb.idle }
                IdleGlyph { objectName: "idleGlyph"; visible: orb.idle }

                ScanningGlyph { id: scanningSource; visible: false }
                GlyphShadow { anchors.fill: scanningSource; source: scanningSource; visible: orb.scanning }
                ScanningGlyph { objectName: "scanningGlyph"; visible: orb.scanning }

                DoneGlyph { id: doneSource; visible: false }
                GlyphShadow {
                    anchors.fill: doneSource
                    source: doneSource
                    visible: orb.done
                    color: Look.faded(Look.palette.accentDeep, 0.55)
                    radius: 5
                    samples: 11
                    verticalOffset: 2
                }
                DoneGlyph { objectName: "doneGlyph"; visible: orb.done }
            }
        }
    }

    // Pointer: hover tilts the core and highlights arcs; a click opens the highlighted kind.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: orb.handleHover(mouseX, mouseY)
        onPositionChanged: (mouse) => orb.handleHover(mouse.x, mouse.y)
        onExited: orb.handleExit()
        onClicked: (mouse) => orb.handleTap(mouse.x, mouse.y)
    }

    // 6. Callout of the highlighted kind; it lets the pointer through.
    Item {
        id: callout
        objectName: "callout"
        property string kind: ""
        Connections {
            target: orb
            function onHoveredArcChanged() { if (orb.highlightShown) callout.kind = orb.hoveredArc.kind }
        }
        readonly property point corner: OrbMath.calloutTopLeft(orb.segments, kind, orb.d, width, height)
        x: corner.x
        y: corner.y
        width: calloutRow.implicitWidth + 6 + 12
        height: calloutRow.implicitHeight + 12
        visible: opacity > 0
        opacity: highlightFade.value
        scale: 0.92 + 0.08 * highlightFade.value

        // The material (or the plain surface under Reduce Transparency), its rim and its shadow.
        GradientShape {
            objectName: "calloutCapsule"
            anchors.fill: parent
            anchors.margins: -bleed
            shadows: [{ color: Look.faded(Look.palette.accentDeep, 0.18), radius: 10, x: 0, y: 4 }]
            capsule: true
            fill: [orb.reduceTransparency ? Look.palette.surface : Qt.rgba(1, 1, 1, 0.86)]
            rim: [Qt.rgba(1, 1, 1, 0.8)]
            rimWidth: 1
        }
        Row {
            id: calloutRow
            x: 6
            y: 6
            spacing: 8
            IconBadge {
                anchors.verticalCenter: parent.verticalCenter
                symbol: Kinds.symbol(callout.kind)
                light: Kinds.light(callout.kind)
                deep: Kinds.deep(callout.kind)
                size: 26
                rowHovered: false
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                Text {
                    objectName: "calloutTitle"
                    Accessible.ignored: true
                    text: Kinds.title(callout.kind)
                    color: Look.palette.ink
                    font: Look.roundedFont(13, Font.Bold)
                }
                // Digits of equal width.
                TabularText {
                    objectName: "calloutDetail"
                    text: OrbMath.calloutDetail(orb.segments, callout.kind, orb.total)
                    color: Look.palette.inkSoft
                    font: Look.roundedFont(11, Font.Medium)
                }
            }
        }
    }
}
