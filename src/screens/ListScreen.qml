import QtQuick
import QtQuick.Controls
import Sparvel.Look
import Sparvel.Screens

// The skeleton of the result-list screens: the still colour field, the bar with the title and the
// search field, and a list at most 900 wide and centred, with the screen's header card above its rows.
Item {
    id: screen

    required property string title
    // The card above the rows, and what stands below them: the list holds them in its header and
    // footer, as wide as the rows, so they scroll with the rows.
    required property Item headerCard
    property Item footerCard: null
    property alias query: bar.query
    property alias prompt: bar.prompt
    property alias canGoBack: bar.canGoBack
    // Room at the right of the screen's bar for the window's toolbar buttons.
    property alias barTrailingInset: bar.trailingInset
    property alias barHeight: bar.implicitHeight
    // The rows.
    property alias model: listView.model
    property alias delegate: listView.delegate
    property alias cacheBuffer: listView.cacheBuffer
    readonly property ListView list: listView
    readonly property real columnWidth: listView.columnWidth

    signal backRequested()

    AmbientBackground {
        anchors.fill: parent
        animated: false
    }

    ScreenBar {
        id: bar
        width: parent.width
        title: screen.title
        onBackRequested: screen.backRequested()
    }

    ListView {
        id: listView
        objectName: "resultList"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        spacing: 10
        topMargin: 20
        bottomMargin: 20
        readonly property real columnWidth: Math.min(900, width - 48)
        leftMargin: (width - columnWidth) / 2
        rightMargin: leftMargin
        // A flickable keeps its horizontal place when its margins change, which would leave the column
        // where the list's first width put it.
        onLeftMarginChanged: contentX = -leftMargin
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
        ListTopKeeper { target: listView }

        // Empty slots, sized by the card placed in each (below): the list makes its header and footer
        // from components, and Qt 6.4 will not make a bound one there, so they read nothing of the screen.
        header: Item {
            width: childrenRect.width
            height: childrenRect.height + 20
        }
        footer: Item {
            width: childrenRect.width
            height: childrenRect.height
        }
    }

    Binding { target: screen.headerCard; property: "parent"; value: listView.headerItem }
    Binding { target: screen.headerCard; property: "width"; value: listView.columnWidth }
    Binding { target: screen.footerCard; property: "parent"; value: listView.footerItem }
    Binding { target: screen.footerCard; property: "width"; value: listView.columnWidth }
}
