import QtQuick
import QtQuick.Templates as T
import Sparvel.Look
import Sparvel.App

// The card of one kind on the home screen. Found: a button with the size, the count and the kind's
// share of everything found, opening the kind. Idle: what the kind is, and nothing to press.
T.AbstractButton {
    id: tile

    required property string kind
    property bool found: false
    property real bytes: 0
    property real count: 0
    property real share: 0
    // Position in its grid: tiles appear one after another.
    property int position: 0

    property bool hovering: false
    readonly property bool reduceMotion: AccessibilitySettings.reduceMotion
    readonly property bool lifted: hovering && !reduceMotion
    readonly property color light: Kinds.light(kind)
    readonly property color deep: Kinds.deep(kind)
    // Neither lifted, pressed, fading in nor settling back: nothing of it moves.
    readonly property bool still: !hovering && !pressed && !entrance.running && scale === 1 && opacity === 1
                                  && entranceScale.xScale === 1 && shadowOpacity === 0
    // The shadow beneath a lifted tile, faded in and out.
    property real shadowOpacity: hovering ? 0.18 : 0
    Behavior on shadowOpacity { enabled: !tile.reduceMotion; NumberAnimation { duration: 250 } }

    objectName: "tile." + kind
    focusPolicy: found ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: true
    onHoveredChanged: hovering = hovered

    padding: 18
    implicitWidth: 230
    implicitHeight: Math.max(found ? 0 : 128, cardContent.implicitHeight + 2 * padding)

    Accessible.role: found ? Accessible.Button : Accessible.StaticText
    Accessible.name: found ? Shell.kindTileLabel(kind, bytes, count)
                           : Kinds.title(kind) + ", " + Kinds.blurb(kind)

    // Only the found form opens its kind.
    signal opened()
    onClicked: if (found) opened()

    // Lifted by the pointer; a spring, held still under Reduce Motion.
    scale: lifted ? 1.02 : 1
    Behavior on scale {
        enabled: !tile.reduceMotion
        SpringNumberAnimation { response: 0.3; dampingFraction: 0.75 }
    }

    // Entrance: a fade with a scale from 0.92, one tile after another; again whenever the home screen
    // shows its kept tiles once more.
    opacity: 1
    function enter() {
        if (reduceMotion) return
        entrance.stop()
        tile.opacity = 0
        entranceScale.xScale = 0.92
        entranceScale.yScale = 0.92
        entrance.start()
    }
    Component.onCompleted: enter()
    onVisibleChanged: if (visible) enter()
    transform: Scale {
        id: entranceScale
        origin.x: tile.width / 2
        origin.y: tile.height / 2
    }
    SequentialAnimation {
        id: entrance
        PauseAnimation { duration: tile.position * 50 }
        ParallelAnimation {
            SpringNumberAnimation { target: tile; property: "opacity"; to: 1; response: 0.5; dampingFraction: 0.8 }
            SpringNumberAnimation { target: entranceScale; property: "xScale"; to: 1; response: 0.5; dampingFraction: 0.8 }
            SpringNumberAnimation { target: entranceScale; property: "yScale"; to: 1; response: 0.5; dampingFraction: 0.8 }
        }
    }

    background: Item {
        SoftShadow {
            color: Look.faded(tile.deep, tile.shadowOpacity)
            shadowRadius: 18
            offsetY: 10
            shapeRadius: 24
        }
        GlassCard {
            anchors.fill: parent
            radius: 24
            padding: 18
        }
        FocusRing { radius: 27; visible: tile.visualFocus }
    }

    contentItem: Column { // qmllint disable deferred-property-id
        id: cardContent
        spacing: 14

        Item {
            width: parent.width
            height: badge.height
            IconBadge {
                id: badge
                symbol: Kinds.symbol(tile.kind)
                light: tile.light
                deep: tile.deep
                size: 46
                rowHovered: tile.hovering
            }
            SymbolText {
                objectName: "chevron"
                anchors.right: parent.right
                visible: tile.found
                symbol: "chevron.right"
                size: 18
                font.bold: true
                color: Look.faded(Look.palette.inkSoft, 0.7)
            }
        }

        Column {
            width: parent.width
            spacing: 4
            Text {
                objectName: "tileTitle"
                width: parent.width
                text: Kinds.title(tile.kind)
                elide: Text.ElideRight
                font: Look.fonts.cardTitle
                color: Look.palette.ink
            }
            Text {
                objectName: "tileSize"
                visible: tile.found
                width: parent.width
                text: Look.byteCount(tile.bytes, Kinds.isEstimated(tile.kind))
                elide: Text.ElideRight
                font: Look.fonts.figure
                color: Look.palette.ink
            }
            Text {
                objectName: "tileCount"
                visible: tile.found
                text: Shell.itemCount(tile.count)
                font: Look.fonts.compactCaption
                color: Look.palette.inkSoft
            }
            Text {
                objectName: "tileBlurb"
                visible: !tile.found
                width: parent.width
                text: Kinds.blurb(tile.kind)
                wrapMode: Text.Wrap
                font: Look.fonts.compactCallout
                color: Look.palette.inkSoft
            }
        }

        // The kind's share of all found bytes; never narrower than its 6-point stub.
        Item {
            objectName: "shareBar"
            visible: tile.found
            width: parent.width
            height: 6
            Accessible.ignored: true
            GradientShape {
                anchors.fill: parent
                capsule: true
                fill: [Look.faded(tile.light, 0.45)]
            }
            GradientShape {
                objectName: "shareFill"
                height: parent.height
                width: Math.max(parent.width * tile.share, 6)
                capsule: true
                fill: [tile.light, tile.deep]
            }
        }
    }
}
