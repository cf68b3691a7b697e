import QtQuick
import Sparvel.Look

// A rounded-square gradient tile with a white symbol. It lifts (grows, rises, deepens its shadow) while
// the row or tile around it is hovered, which that row or tile passes as `rowHovered`. Badges smaller
// than 26 points never lift.
Item {
    id: badge

    required property string symbol
    required property color light
    required property color deep
    required property real size
    property bool rowHovered: false

    readonly property bool lifted: rowHovered && size >= 26
    readonly property bool moving: lifted && !AccessibilitySettings.reduceMotion
    readonly property real corner: 0.3 * size

    // 0 resting, 1 lifted: the shadow, gloss and rim follow it with the lift spring, also under Reduce
    // Motion (it moves nothing, it only deepens); `rise` (grow and move up) follows only while motion
    // is allowed.
    readonly property alias lift: motion.lift
    readonly property alias rise: motion.rise
    QtObject {
        id: motion
        property real lift: badge.lifted ? 1 : 0
        property real rise: badge.moving ? 1 : 0
        Behavior on lift { SpringNumberAnimation { response: 0.32; dampingFraction: 0.62 } }
        Behavior on rise { enabled: !AccessibilitySettings.reduceMotion; SpringNumberAnimation { response: 0.32; dampingFraction: 0.62 } }
    }

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    // Every layer in one painted item: shadow, gradient, gloss, rim and the symbol with its shadow.
    GradientShape {
        objectName: "badgeFace"
        anchors.fill: parent
        anchors.margins: -bleed
        radius: badge.corner
        fill: [badge.light, badge.deep]
        shadows: [{ color: Look.faded(badge.deep, 0.35 + 0.15 * badge.lift), radius: (0.2 + 0.12 * badge.lift) * badge.size,
                    x: 0, y: (0.1 + 0.1 * badge.lift) * badge.size }]
        overlayStops: [{ position: 0, color: Qt.rgba(1, 1, 1, 0.55 + 0.2 * badge.lift) },
                       { position: 0.5, color: Qt.rgba(1, 1, 1, 0) }]
        overlayInset: 1.5
        rim: [Qt.rgba(1, 1, 1, 0.65 + 0.25 * badge.lift)]
        rimWidth: 1
        glyph: Look.glyph(badge.symbol)
        glyphFont: Look.iconFont(0.44 * badge.size)
        glyphScale: 1 + 0.06 * badge.rise
        glyphShadow: ({ color: Look.faded(badge.deep, 0.6), radius: 2, x: 0, y: 1 })
        scale: 1 + 0.12 * badge.rise
        transform: Translate { y: -0.05 * badge.size * badge.rise }
    }
}
