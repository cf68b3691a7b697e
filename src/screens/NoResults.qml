import QtQuick
import Sparvel.Look

// The view for a search without results, naming the query.
Column {
    id: view

    property string query

    spacing: 8

    SymbolText {
        anchors.horizontalCenter: parent.horizontalCenter
        symbol: "magnifyingglass"
        size: 40
        color: Look.faded(Look.palette.inkSoft, 0.6)
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, view.width)
        text: "No Results for \u201C" + view.query + "\u201D"
        font: Look.fonts.title
        color: Look.palette.ink
        elide: Text.ElideMiddle
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Check the spelling or try a new search."
        font: Look.fonts.callout
        color: Look.palette.inkSoft
    }
}
