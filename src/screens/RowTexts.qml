pragma ComponentBehavior: Bound
import QtQuick
import Sparvel.Look

// A result row's two lines: its name in `titleFont` over a caption in the soft ink, each on one line.
Column {
    id: texts

    required property string title
    required property string subtitle
    required property font titleFont
    // How a subtitle too long for the row is shortened.
    property int subtitleElide: Text.ElideRight

    spacing: 3

    Text {
        width: parent.width
        text: texts.title
        font: texts.titleFont
        color: Look.palette.ink
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Text {
        width: parent.width
        text: texts.subtitle
        font: Look.fonts.caption
        color: Look.palette.inkSoft
        elide: texts.subtitleElide
        maximumLineCount: 1
    }
}
