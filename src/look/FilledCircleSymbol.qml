import QtQuick
import Sparvel.Look

// A system symbol in a filled circle of `size`: the circle in `color` with the glyph cut out of it,
// the glyph about half the circle, as the system draws it.
GradientShape {
    property string symbol: ""
    property real size: 14
    property color color: "white"

    width: size + 2 * bleed
    height: size + 2 * bleed
    capsule: true
    fill: [color]
    glyph: Look.glyph(symbol)
    glyphFont: Look.iconFont(0.6 * size)
    glyphCutOut: true
}
