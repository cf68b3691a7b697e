import QtQuick
import Sparvel.Look
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects

// The round dial of the home screen: a glossy sphere with a laptop before the first scan, a rotating
// multicoloured arc while scanning, and after a scan a ring with one arc per kind and the total in the
// centre. Pointing at an arc shows its callout; clicking the highlighted arc emits `select(kind)`.
// Segments are [{kind: "caches", bytes, count}] in ring order; `phase` is "idle", "scanning" or "done".
Item {
    id: orb

    property string phase: "idle"
    property var segments: []
    property real total: 0
    property bool estimated: false
    property real diameter: 260

    signal select(string kind)

    // View state.
    property real reveal: 0
    property string hovered: ""
    property real tiltX: 0
    property real tiltY: 0
    property real focusLevel: 0
    // Where `focusLevel` is heading; the rules compare against it, not against the value on screen.
    property real focusTarget: 0
    property int lastMove: 0
    // Seconds since 1 January 2001 while the timeline runs, else 0.
    property real time: 0

    readonly property real d: diameter
    readonly property real coreSide: 0.64 * d
    readonly property bool reduceMotion: AccessibilitySettings.reduceMotion
    readonly property bool reduceTransparency: AccessibilitySettings.reduceTransparency
    readonly property bool timelineRunning: phase === "scanning" && !reduceMotion && visible
    readonly property real shownTiltX: reduceMotion ? 0 : tiltX
    readonly property real shownTiltY: reduceMotion ? 0 : tiltY
    readonly property var hoveredArc: phase === "done" && hovered !== "" ? OrbMath.arcOf(segments, hovered) : ({})
    readonly property bool highlightShown: hoveredArc.kind !== undefined
    readonly property string centreTotal: Look.byteCount(total, estimated)

    width: d
    height: d
    implicitWidth: d
    implicitHeight: d

    Accessible.role: Accessible.Graphic
    Accessible.name: OrbMath.accessibilitySummary(phase, total, estimated)

    component GlyphShadow: Effects.DropShadow {
        transparentBorder: true
        color: Look.faded(Look.palette.accentDeep, 0.5)
        radius: 6
        samples: 13
        verticalOffset: 3
    }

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
        SymbolText {
            symbol: "sparkle"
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

    component DoneGlyph: Column {
        anchors.centerIn: parent
        width: orb.coreSide - 0.16 * orb.d
        spacing: 2
        Text {
            objectName: "centreTotal"
            Accessible.ignored: true
            width: parent.width
            height: Math.ceil(0.11 * orb.d * 1.2)
            text: orb.centreTotal
            color: "white"
            font: Look.roundedFont(0.11 * orb.d, Font.Bold)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 0.055 * orb.d
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            maximumLineCount: 1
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

    function referenceSeconds() { return Date.now() / 1000 - 978307200 }

    function setHovered(kind) {
        if (kind !== hovered) hovered = kind
    }

    function animate(animation, target) {
        animation.stop()
        animation.to = target
        animation.start()
    }

    function animateFocus(target, duration) {
        focusTarget = target
        focusAnimation.duration = duration
        animate(focusAnimation, target)
    }

    function handleHover(x, y) {
        const tx = Math.max(-1, Math.min(1, (x - d / 2) / (d / 2)))
        const ty = Math.max(-1, Math.min(1, (y - d / 2) / (d / 2)))
        tiltXAnimation.response = 0.35; tiltXAnimation.dampingFraction = 0.8
        tiltYAnimation.response = 0.35; tiltYAnimation.dampingFraction = 0.8
        animate(tiltXAnimation, tx)
        animate(tiltYAnimation, ty)
        const targetFocus = 1 - 0.7 * Math.min(Math.sqrt(tx * tx + ty * ty), 1)
        if (Math.abs(targetFocus - focusTarget) > 0.04) animateFocus(targetFocus, 900)
        lastMove += 1
        if (phase === "done") setHovered(OrbMath.kindAt(segments, x, y, d))
    }

    function handleExit() {
        tiltXAnimation.response = 0.6; tiltXAnimation.dampingFraction = 0.6
        tiltYAnimation.response = 0.6; tiltYAnimation.dampingFraction = 0.6
        animate(tiltXAnimation, 0)
        animate(tiltYAnimation, 0)
        animateFocus(0, 1100)
        if (phase === "done") setHovered("")
    }

    function handleTap(x, y) {
        const kind = phase === "done" ? OrbMath.kindAt(segments, x, y, d) : ""
        if (kind === "") setHovered("")
        else if (kind === hovered) select(kind)
        else setHovered(kind)
    }

    function updateReveal() {
        revealAnimation.stop()
        if (phase === "done" && !reduceMotion) {
            reveal = 0
            revealAnimation.start()
        } else {
            reveal = phase === "done" ? 1 : 0
        }
    }

    onPhaseChanged: {
        hovered = ""
        updateReveal()
    }
    onTimelineRunningChanged: time = timelineRunning ? referenceSeconds() : 0
    onLastMoveChanged: {
        relaxTimer.stop()
        if (focusTarget > 0) relaxTimer.start()
    }
    onVisibleChanged: if (visible) updateReveal()
    Component.onCompleted: updateReveal()

    SpringNumberAnimation { id: tiltXAnimation; target: orb; property: "tiltX" }
    SpringNumberAnimation { id: tiltYAnimation; target: orb; property: "tiltY" }
    NumberAnimation { id: focusAnimation; target: orb; property: "focusLevel"; easing.type: Easing.InOutQuad }
    SequentialAnimation {
        id: revealAnimation
        PauseAnimation { duration: 100 }
        SpringNumberAnimation { target: orb; property: "reveal"; from: 0; to: 1; response: 1.1; dampingFraction: 0.85 }
    }

    // The laptop relaxes 1.2 s after the pointer stops moving.
    Timer {
        id: relaxTimer
        interval: 1200
        onTriggered: orb.animateFocus(0, 1400)
    }

    Timer {
        interval: 17  // at most 60 frames per second
        repeat: true
        running: orb.timelineRunning
        onTriggered: orb.time = orb.referenceSeconds()
    }

    // 1. Glow.
    Shape {
        objectName: "orbGlow"
        anchors.fill: parent
        scale: orb.phase === "scanning" ? 1.15 + 0.05 * Math.sin(2 * orb.time) : 1.15
        ShapePath {
            strokeColor: "transparent"
            fillGradient: RadialGradient {
                centerX: orb.d / 2; centerY: orb.d / 2; centerRadius: 0.62 * orb.d
                focalX: orb.d / 2; focalY: orb.d / 2; focalRadius: 0.2 * orb.d
                GradientStop { position: 0; color: Look.faded(Look.palette.accent, orb.reduceTransparency ? 0.15 : 0.35) }
                GradientStop { position: 1; color: Look.faded(Look.palette.accent, 0) }
            }
            PathAngleArc {
                centerX: orb.d / 2; centerY: orb.d / 2
                radiusX: orb.d / 2; radiusY: orb.d / 2
                startAngle: 0; sweepAngle: 360
            }
        }
    }

    // 2. Track.
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 0.07 * orb.d
        border.color: Qt.rgba(1, 1, 1, 0.55)
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 0.07 * orb.d
        border.color: Look.faded(Look.palette.accent, 0.12)
    }

    // 3. Phase ring: the scanning arc.
    ArcBand {
        objectName: "scanArc"
        anchors.fill: parent
        visible: orb.phase === "scanning"
        start: 0
        end: 0.72
        bandWidth: 0.07 * orb.d
        exponent: 3
        stops: [
            { position: 0, color: Look.faded(Look.kindDeep("caches"), 0.9) },
            { position: 0.2, color: Look.faded(Look.kindDeep("logs"), 0.9) },
            { position: 0.4, color: Look.faded(Look.kindDeep("installers"), 0.9) },
            { position: 0.6, color: Look.faded(Look.kindDeep("large"), 0.9) },
            { position: 0.8, color: Look.faded(Look.kindDeep("caches"), 0.9) },
            { position: 1, color: Look.faded(Look.kindDeep("caches"), 0) }
        ]
        rotation: orb.reduceMotion ? 0 : (140 * orb.time) % 360 + 90
    }

    // 3. Phase ring: the finished ring and its shadow.
    Item {
        objectName: "finishedRing"
        anchors.fill: parent
        visible: orb.phase === "done"

        ArcBand {
            id: ring
            anchors.fill: parent
            visible: false
            start: 0
            end: Math.min(orb.reveal, 1)
            bandWidth: 0.07 * orb.d
            exponent: 3
            evenOdd: true
            stops: OrbMath.ringStops(orb.segments, Look.palette.accent)
        }
        Effects.DropShadow {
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
        opacity: orb.highlightShown ? 1 : 0
        scale: orb.highlightShown ? 1 : 0.98
        Behavior on opacity { SpringNumberAnimation { response: 0.22; dampingFraction: 0.85 } }
        Behavior on scale { SpringNumberAnimation { response: 0.22; dampingFraction: 0.85 } }

        property var arc: ({ kind: "", start: 0, end: 0 })
        Connections {
            target: orb
            function onHoveredArcChanged() { if (orb.highlightShown) highlight.arc = orb.hoveredArc }
        }

        ArcBand {
            id: highlightBand
            anchors.fill: parent
            visible: false
            start: highlight.arc.start
            end: highlight.arc.end
            bandWidth: 0.07 * orb.d + 8
            exponent: 3
            evenOdd: true
            color: Look.kindDeep(highlight.arc.kind)
            strokeColor: Qt.rgba(1, 1, 1, 0.9)
            strokeWidth: 1.5
        }
        Effects.DropShadow {
            anchors.fill: highlightBand
            source: highlightBand
            transparentBorder: true
            color: Look.faded(Look.kindDeep(highlight.arc.kind), 0.45)
            radius: 8
            samples: 17
            verticalOffset: 3
        }
    }

    // 4. Sparkles, only while scanning with motion allowed.
    Repeater {
        objectName: "sparkles"
        model: orb.phase === "scanning" && !orb.reduceMotion ? 5 : 0
        delegate: Item {
            id: sparkle
            required property int index
            readonly property real orbit: (0.36 + 0.03 * (index % 3)) * orb.d
            readonly property real angle: 1.3 * index + (0.7 + 0.18 * index) * orb.time
            x: orb.d / 2 + orbit * Math.cos(angle) - width / 2
            y: orb.d / 2 + orbit * Math.sin(angle) - height / 2
            width: glyph.implicitWidth
            height: glyph.implicitHeight
            opacity: 0.55 + 0.45 * Math.sin(3 * orb.time + index)

            SymbolText {
                id: glyph
                visible: false
                symbol: "sparkle"
                size: 2 * sparkle.index + 8
            }
            Effects.DropShadow {
                anchors.fill: glyph
                source: glyph
                transparentBorder: true
                color: Look.palette.accent
                radius: 4
                samples: 9
            }
            SymbolText {
                symbol: "sparkle"
                size: 2 * sparkle.index + 8
            }
        }
    }

    // 5. Core.
    Item {
        id: coreFrame
        anchors.centerIn: parent
        width: orb.coreSide
        height: orb.coreSide
        scale: orb.phase === "scanning" && !orb.reduceMotion ? 1 + 0.015 * Math.sin(2.4 * orb.time) : 1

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
                anchors.fill: parent
                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: RadialGradient {
                        centerX: 0.35 * core.width; centerY: 0.3 * core.height; centerRadius: 0.75 * core.width
                        focalX: 0.35 * core.width; focalY: 0.3 * core.height; focalRadius: 2
                        GradientStop { position: 0; color: "white" }
                        GradientStop { position: 0.5; color: Look.palette.mesh[1] }
                        GradientStop { position: 1; color: Look.faded(Look.palette.accent, 0.85) }
                    }
                    PathAngleArc {
                        centerX: core.width / 2; centerY: core.height / 2
                        radiusX: core.width / 2; radiusY: core.height / 2
                        startAngle: 0; sweepAngle: 360
                    }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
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
                x: core.width / 2 - ellipseWidth / 2 - 0.07 * core.width * orb.shownTiltX
                y: core.height / 2 - ellipseHeight / 2 - 0.26 * core.width - 0.05 * core.width * orb.shownTiltY
                width: ellipseWidth
                height: ellipseHeight
                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: LinearGradient {
                        x1: 0; y1: 0; x2: 0; y2: coreHighlight.ellipseHeight
                        GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.95) }
                        GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0) }
                    }
                    PathAngleArc {
                        centerX: coreHighlight.ellipseWidth / 2; centerY: coreHighlight.ellipseHeight / 2
                        radiusX: coreHighlight.ellipseWidth / 2; radiusY: coreHighlight.ellipseHeight / 2
                        startAngle: 0; sweepAngle: 360
                    }
                }
            }
            GradientShape {
                anchors.fill: parent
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
                GlyphShadow { anchors.fill: idleSource; source: idleSource; visible: orb.phase === "idle" }
                IdleGlyph { objectName: "idleGlyph"; visible: orb.phase === "idle" }

                ScanningGlyph { id: scanningSource; visible: false }
                GlyphShadow { anchors.fill: scanningSource; source: scanningSource; visible: orb.phase === "scanning" }
                ScanningGlyph { objectName: "scanningGlyph"; visible: orb.phase === "scanning" }

                DoneGlyph { id: doneSource; visible: false }
                GlyphShadow {
                    anchors.fill: doneSource
                    source: doneSource
                    visible: orb.phase === "done"
                    color: Look.faded(Look.palette.accentDeep, 0.55)
                    radius: 5
                    samples: 11
                    verticalOffset: 2
                }
                DoneGlyph { objectName: "doneGlyph"; visible: orb.phase === "done" }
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
        readonly property bool shown: orb.highlightShown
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
        opacity: shown ? 1 : 0
        scale: shown ? 1 : 0.92
        Behavior on opacity { SpringNumberAnimation { response: 0.22; dampingFraction: 0.85 } }
        Behavior on scale { SpringNumberAnimation { response: 0.22; dampingFraction: 0.85 } }

        SoftShadow {
            color: Look.faded(Look.palette.accentDeep, 0.18)
            shadowRadius: 10
            offsetY: 4
            shapeRadius: callout.height / 2
        }
        GradientShape {
            anchors.fill: parent
            capsule: true
            fill: [Qt.rgba(1, 1, 1, 0.86)]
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
                symbol: Look.kindSymbol(callout.kind)
                light: Look.kindLight(callout.kind)
                deep: Look.kindDeep(callout.kind)
                size: 26
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                Text {
                    objectName: "calloutTitle"
                    Accessible.ignored: true
                    text: Look.kindTitle(callout.kind)
                    color: Look.palette.ink
                    font: Look.roundedFont(13, Font.Bold)
                }
                Text {
                    objectName: "calloutDetail"
                    Accessible.ignored: true
                    text: OrbMath.calloutDetail(orb.segments, callout.kind, orb.total)
                    color: Look.palette.inkSoft
                    font: Look.roundedFont(11, Font.Medium)
                }
            }
        }
    }
}
