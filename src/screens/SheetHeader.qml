pragma ComponentBehavior: Bound
import QtQuick
import Sparvel.Look

// A sheet's title over the lines that say what it is for, leading or centred.
Column {
    id: header

    required property string title
    required property string subtitle
    required property font titleFont
    property font subtitleFont: Look.fonts.callout
    property bool centred: false
    // Names the two texts for tests and accessibility tools.
    property string titleName: ""
    property string subtitleName: ""

    Text {
        objectName: header.titleName
        // Centred lines keep their own width, as a centred item places them to the pixel.
        anchors.horizontalCenter: header.centred ? parent.horizontalCenter : undefined
        width: header.centred ? implicitWidth : parent.width
        text: header.title
        font: header.titleFont
        color: Look.palette.ink
    }
    Text {
        objectName: header.subtitleName
        // Centred lines keep their own width, as a centred item places them to the pixel.
        anchors.horizontalCenter: header.centred ? parent.horizontalCenter : undefined
        width: header.centred ? implicitWidth : parent.width
        text: header.subtitle
        font: header.subtitleFont
        color: Look.palette.inkSoft
        wrapMode: header.centred ? Text.NoWrap : Text.WordWrap
    }
}
