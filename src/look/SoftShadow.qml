import QtQuick
import Qt5Compat.GraphicalEffects

// The blurred shadow of a rounded rectangle (or circle) the size of its parent, drawn without the shape.
RectangularGlow {
    property real shadowRadius: 8
    property real offsetX: 0
    property real offsetY: 0
    property real shapeRadius: 0

    x: offsetX
    y: offsetY
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    glowRadius: shadowRadius
    spread: 0
    cornerRadius: shapeRadius + glowRadius
    cached: true
    // A shadow faded out entirely (a tile's before the pointer lifts it) is not drawn at all.
    visible: color.a > 0
    Accessible.ignored: true
}
