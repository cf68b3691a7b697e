import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sparvel.Look

// A row of the window's menus: an optional tick column, an optional symbol column, the text and, at the
// right, the shortcut of its action. The row never toggles itself; its action changes what `isOn` reads.
MenuItem {
    id: item

    property string symbol: ""
    property bool isOn: false
    // Columns kept for every row of a menu, so the texts line up.
    property bool tickColumn: true
    property bool symbolColumn: true
    property bool tickable: false
    readonly property color textColor: item.highlighted ? "white" : Look.palette.ink
    // "&" is written out, never taken as a mnemonic.
    readonly property string label: text.replace(/&&/g, "&")
    readonly property string shortcutText: action && action.shortcut ? String(action.shortcut) : ""

    // The menu closes before the row's action runs, whatever the action does to the menu.
    onTriggered: if (menu) menu.dismiss()

    Accessible.role: tickable ? Accessible.CheckBox : Accessible.MenuItem
    Accessible.name: label
    Accessible.checkable: tickable
    Accessible.checked: isOn

    contentItem: RowLayout { // qmllint disable deferred-property-id
        spacing: 8
        opacity: item.enabled ? 1 : 0.4
        Item {
            visible: item.tickColumn
            Layout.preferredWidth: 16
            Layout.preferredHeight: labelText.implicitHeight
            SymbolText {
                anchors.centerIn: parent
                visible: item.isOn
                symbol: "checkmark"
                size: 14
                color: item.textColor
            }
        }
        Item {
            visible: item.symbolColumn
            Layout.preferredWidth: 18
            Layout.preferredHeight: labelText.implicitHeight
            SymbolText {
                anchors.centerIn: parent
                symbol: item.symbol
                size: 15
                color: item.textColor
            }
        }
        Text {
            id: labelText
            Layout.fillWidth: true
            text: item.label
            font: item.font
            color: item.textColor
            elide: Text.ElideRight
        }
        Text {
            objectName: "shortcutText"
            visible: item.shortcutText !== ""
            text: item.shortcutText
            font: item.font
            color: item.highlighted ? "white" : Look.palette.inkSoft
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
