import QtQuick
import QtQuick.Controls
import Sparvel.Look

// A row of the Options menu: a tick column, an optional symbol and the text.
MenuItem {
    id: item

    property string symbol: ""
    // Shows the tick; the row itself does not toggle, its action changes what `isOn` reads.
    property bool isOn: false
    property bool tickable: false

    Accessible.role: tickable ? Accessible.CheckBox : Accessible.MenuItem
    Accessible.checkable: tickable
    Accessible.checked: isOn

    contentItem: Row {
        spacing: 8
        opacity: item.enabled ? 1 : 0.45
        Item {
            width: 16
            height: label.implicitHeight
            SymbolText {
                anchors.centerIn: parent
                visible: item.isOn
                symbol: "checkmark"
                size: 14
                color: item.highlighted ? "white" : Look.palette.ink
            }
        }
        // Every row keeps the symbol's column, so the texts line up.
        Item {
            width: 18
            height: label.implicitHeight
            SymbolText {
                anchors.centerIn: parent
                symbol: item.symbol
                size: 15
                color: item.highlighted ? "white" : Look.palette.ink
            }
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            font: item.font
            color: item.highlighted ? "white" : Look.palette.ink
        }
    }
    indicator: null
    arrow: null
    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 26
        x: 4
        width: item.width - 8
        radius: 6
        color: item.highlighted ? Look.palette.accentDeep : "transparent"
    }
}
