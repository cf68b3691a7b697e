import QtQuick
import Sparvel.Look

// A large symbol over a title: what a screen shows where its content has gone.
Column {
    id: view

    property string title
    property string symbol

    spacing: 10

    SymbolText {
        anchors.horizontalCenter: parent.horizontalCenter
        symbol: view.symbol
        size: 44
        color: Look.faded(Look.palette.inkSoft, 0.6)
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: view.title
        font: Look.fonts.title
        color: Look.palette.ink
    }
}
