import QtQuick
import Sparvel.Look

// The round tick box of selectable rows and cards. It draws state only; the row around it toggles.
Item {
    id: check

    required property bool isOn
    // `enabled` (the item's own property) dims the check when the item cannot be selected.

    width: 24
    height: 24
    implicitWidth: 24
    implicitHeight: 24
    opacity: enabled ? 1 : 0.4

    GradientShape {
        objectName: "checkCircle"
        anchors.fill: parent
        anchors.margins: -bleed
        capsule: true
        fill: check.isOn ? [Look.palette.accent, Look.palette.accentDeep] : [Qt.rgba(1, 1, 1, 0.7)]
        rim: [check.isOn ? Qt.rgba(1, 1, 1, 0.6) : Look.faded(Look.palette.inkSoft, check.enabled ? 0.35 : 0.15)]
        rimWidth: 1.2
    }

    SymbolText {
        objectName: "checkTick"
        anchors.centerIn: parent
        symbol: "checkmark"
        size: 11
        font.weight: Font.Black
        opacity: check.isOn ? 1 : 0
        scale: check.isOn ? 1 : 0
        Behavior on opacity { enabled: !AccessibilitySettings.reduceMotion; SpringNumberAnimation { response: 0.2; dampingFraction: 0.85 } }
        Behavior on scale { enabled: !AccessibilitySettings.reduceMotion; SpringNumberAnimation { response: 0.2; dampingFraction: 0.85 } }
    }
}
