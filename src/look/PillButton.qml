import QtQuick
import Sparvel.Look
import QtQuick.Templates as T

// The capsule button every screen draws itself: `variant` "primary", "secondary" or "destructive",
// normal or `large`, with an optional symbol before its text.
T.Button {
    id: control

    property string variant: "primary"
    property bool large: false
    property string symbol: ""

    readonly property bool isSecondary: variant === "secondary"
    readonly property bool shrinks: pressed && !AccessibilitySettings.reduceMotion
    readonly property color labelColor: isSecondary ? Look.palette.ink : "white"

    font: Look.roundedFont(large ? 17 : 14, Font.DemiBold)
    leftPadding: large ? 30 : 18
    rightPadding: leftPadding
    topPadding: large ? 15 : 9
    bottomPadding: topPadding
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    opacity: enabled ? 1 : 0.5
    scale: shrinks ? 0.97 : 1
    Behavior on scale {
        enabled: !AccessibilitySettings.reduceMotion
        SpringNumberAnimation { response: 0.25; dampingFraction: 0.7 }
    }

    // Only the capsule reacts to the pointer, its transparent parts included.
    containmentMask: pillFill

    contentItem: Row {
        spacing: 6
        SymbolText {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.symbol !== ""
            symbol: control.symbol
            size: control.font.pixelSize * 1.15
            color: control.labelColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.labelColor
        }
    }

    // 0 at rest, 1 pressed: the shadow tightens with the press spring (at once under Reduce Motion).
    readonly property alias press: motion.press
    QtObject {
        id: motion
        property real press: control.pressed ? 1 : 0
        Behavior on press {
            enabled: !AccessibilitySettings.reduceMotion
            SpringNumberAnimation { response: 0.25; dampingFraction: 0.7 }
        }
    }

    // Every layer in one painted item: the shadow; the fill (the accent gradient, a frosted white kept
    // under Reduce Transparency, or the destructive pink-red gradient); the gloss; the rim.
    background: Item { // qmllint disable deferred-property-id
        implicitWidth: 40
        implicitHeight: 20

        GradientShape {
            id: pillFill
            objectName: "pillFill"
            anchors.fill: parent
            anchors.margins: -bleed
            capsule: true
            shadows: [{ color: control.isSecondary ? Qt.rgba(0, 0, 0, 0.06) : Look.faded(Look.palette.accentDeep, 0.35),
                        radius: 12 - 8 * control.press, x: 0, y: 6 - 4 * control.press }]
            fill: control.variant === "primary" ? [Look.palette.accent, Look.palette.accentDeep]
                : control.isSecondary ? [Qt.rgba(1, 1, 1, 0.6)]
                : ["#F59AAE", "#E0607F"]
            overlayStops: [{ position: 0, color: Qt.rgba(1, 1, 1, control.isSecondary ? 0.5 : 0.35) },
                           { position: 0.5, color: Qt.rgba(1, 1, 1, 0) }]
            rim: [Qt.rgba(1, 1, 1, control.isSecondary ? 0.9 : 0.45)]
            rimWidth: 1
        }
    }
}
