import QtQuick
import Sparvel.Look

// A system symbol in a box of `size` x `size`, drawn with its glyph from the icon font so that its ink
// fills the box (the font itself is set larger; its own margin around the glyph lies outside). A symbol
// in a filled circle is the circle in `color` with the glyph cut out of it.
Item {
    id: symbolText

    property string symbol: ""
    property real size: 14
    property alias color: glyph.color
    property alias font: glyph.font

    readonly property bool inFilledCircle: Look.symbolInFilledCircle(symbol)

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Text {
        id: glyph
        anchors.centerIn: parent
        text: symbolText.inFilledCircle ? "" : Look.glyph(symbolText.symbol)
        font.family: Look.iconFontFamily
        font.pixelSize: Look.iconPixelSize(symbolText.size)
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }

    // Qt 6.4 will not load a bound component from a Loader, so this one reads the symbol's ids unbound.
    // qmllint disable unqualified
    Loader {
        active: symbolText.inFilledCircle
        anchors.centerIn: parent
        sourceComponent: FilledCircleSymbol {
            symbol: symbolText.symbol
            size: symbolText.size
            color: symbolText.color
        }
    }
    // qmllint enable unqualified
}
