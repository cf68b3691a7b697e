import QtQuick
import Sparvel.Look

// A system symbol, drawn with its glyph from the icon font.
Text {
    property string symbol: ""
    property real size: 14

    text: Look.glyph(symbol)
    font.family: Look.iconFontFamily
    font.pixelSize: size
    color: "white"
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
