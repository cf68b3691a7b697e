import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sparvel.Look

// The bar above a list screen: a back button while the screen sits on top of another, the screen's
// title and its search field.
Rectangle {
    id: bar

    property string title
    property string prompt: "Search"
    property bool canGoBack: false
    // Room kept free at the right for buttons of the window's own toolbar floating above.
    property real trailingInset: 0
    property alias query: field.text

    signal backRequested()

    implicitHeight: 52
    color: Qt.rgba(1, 1, 1, 0.35)

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Look.faded(Look.palette.inkSoft, 0.15)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16 + bar.trailingInset
        spacing: 10

        AbstractButton {
            id: backButton
            objectName: "backButton"
            visible: bar.canGoBack
            implicitWidth: 28
            implicitHeight: 28
            Accessible.name: "Back"
            contentItem: SymbolText {
                symbol: "chevron.left"
                size: 16
                color: Look.palette.ink
            }
            background: Rectangle {
                radius: 8
                color: backButton.hovered ? Qt.rgba(1, 1, 1, 0.6) : "transparent"
            }
            onClicked: bar.backRequested()
        }
        Text {
            objectName: "navigationTitle"
            Layout.fillWidth: true
            text: bar.title
            font: Look.fonts.headline
            color: Look.palette.ink
            elide: Text.ElideRight
        }
        TextField {
            id: field
            objectName: "searchField"
            Layout.preferredWidth: 240
            placeholderText: bar.prompt
            selectByMouse: true
            font: Look.fonts.body
            color: Look.palette.ink
            placeholderTextColor: Look.faded(Look.palette.inkSoft, 0.8)
            leftPadding: 28
            background: Rectangle {
                radius: 8
                color: Qt.rgba(1, 1, 1, field.activeFocus ? 0.9 : 0.65)
                border.width: 1
                border.color: field.activeFocus ? Look.faded(Look.palette.accent, 0.6) : Qt.rgba(1, 1, 1, 0.9)
                SymbolText {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "magnifyingglass"
                    size: 13
                    color: Look.palette.inkSoft
                }
            }
        }
    }
}
