import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtCore
import Sparvel.Model
import Sparvel.Look
import Sparvel.App
import Sparvel.Screens

// The whole content of the window: the sidebar and the detail column, the selection bar, the notice
// banner, the sheets, the Trash confirmation and the folder chooser. It holds the navigation state and
// turns the model's navigation requests and completed scans into navigation.
Item {
    id: root

    required property ReviewModel reviewModel

    // "overview", a kind's raw value, or "" (no selection, which shows the home screen too).
    property string route: "overview"
    property bool showingReview: false
    property bool showingSkipped: false
    property bool importing: false

    // The screens of the result lists and the sheets are made from their files, given what they read of
    // this view when made: a component declared here would have to read its ids unbound, as Qt 6.4 makes
    // no bound component in a Loader or a StackView. The kind screen is made for the route's kind; the
    // groups it opens are pushed onto `navigation` here, and popped when they ask to leave. Their bars
    // leave room for the Options button above them.
    readonly property string screensFolder: "qrc:/Sparvel/Screens/"
    function listScreenProperties(properties) {
        return Object.assign({
            reviewModel: root.reviewModel,
            barTrailingInset: Qt.binding(() => optionsMenu.width + 12),
            barHeight: Qt.binding(() => toolbar.height)
        }, properties)
    }
    function openGroup(groupID) {
        const shown = navigation.push(groupScreen, listScreenProperties({ groupID: groupID }))
        shown.leaveRequested.connect(() => { if (navigation.currentItem === shown) navigation.pop() })
    }
    Component {
        id: groupScreen
        GroupScreen {}
    }

    readonly property bool showsKind: isKind(route)
    function isKind(route) { return route !== "" && route !== "overview" }
    readonly property bool selectionShown: reviewModel.hasSelection
    readonly property alias navigation: navigation
    readonly property alias trashAlert: trashAlert
    readonly property alias folderChooser: folderChooser

    // The colour theme is the stored one; the Options menu stores a new choice at once.
    Binding { target: Look; property: "theme"; value: Shell.storedTheme }

    Connections {
        target: root.reviewModel
        function onRequestedRouteChanged() {
            const requested = root.reviewModel.requestedRoute
            if (requested === "") return
            root.route = requested
            root.reviewModel.requestedRoute = ""
        }
        function onCompletedScansChanged() { root.route = "overview" }
        // A folder picked now would not be what the running scan scans.
        function onPhaseChanged() {
            if (root.reviewModel.phaseName === "scanning" && folderChooser.visible) folderChooser.reject()
        }
    }

    // Another kind builds a fresh screen.
    function showRoute() {
        navigation.pop(null)
        kindContent.active = false
        if (isKind(route))
            kindContent.setSource(screensFolder + "KindScreen.qml",
                                  listScreenProperties({ objectName: "kindScreen", kind: route }))
        kindContent.active = isKind(route)
    }
    onRouteChanged: showRoute()
    Component.onCompleted: showRoute()

    onImportingChanged: if (importing) folderChooser.open()

    // The selection bar's room at the bottom of the window, following the bar in and out.
    property real selectionInset: selectionShown ? selectionBar.implicitHeight : 0
    Behavior on selectionInset { SpringNumberAnimation { response: 0.35; dampingFraction: 0.85 } }

    // The selection bar's room below the columns shows the same colour field as the screens.
    AmbientBackground {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: root.selectionInset
        visible: height > 0
        animated: false
    }

    SplitView {
        id: split
        anchors.fill: parent
        anchors.bottomMargin: root.selectionInset
        orientation: Qt.Horizontal
        // A hairline in the theme's colours; the pointer takes it a few points either side.
        handle: Rectangle {
            id: splitHandle
            implicitWidth: 1
            color: Look.faded(Look.palette.inkSoft, SplitHandle.pressed || SplitHandle.hovered ? 0.4 : 0.2)
            containmentMask: Item { x: -4; width: 9; height: splitHandle.height }
        }

        Sidebar {
            id: sidebar
            SplitView.minimumWidth: 230
            SplitView.preferredWidth: 250
            SplitView.maximumWidth: 300
            reviewModel: root.reviewModel
            route: root.route
            onRouteSelected: (route) => root.route = route
        }

        Item {
            id: detailColumn
            objectName: "detailColumn"
            SplitView.fillWidth: true
            clip: true

            StackView {
                id: navigation
                objectName: "navigation"
                anchors.fill: parent
                initialItem: detailContent
            }

            // The toolbar floats over the screen, whose background runs beneath it. It is only as wide
            // as its button: a control takes the clicks on its whole area, and the list screens' search
            // field and back button lie beneath it.
            ToolBar {
                id: toolbar
                anchors { top: parent.top; right: parent.right }
                width: optionsMenu.width + 24
                // As tall as the list screens' bars, whose title and search field it lines up with.
                height: 48
                background: null
                OptionsMenu {
                    id: optionsMenu
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    reviewModel: root.reviewModel
                    onChooseFolder: root.importing = true
                }
            }
        }
    }

    // The detail content. The home screen stays built beneath the kind screens, only hidden, so leaving it
    // and coming back costs no rebuild; a kind screen is made for its kind and dropped when the route moves.
    Item {
        id: detailContent
        objectName: "detailContent"
        // The screen shown.
        readonly property Item item: (kindContent.item as Item) ?? overview

        OverviewScreen {
            id: overview
            anchors.fill: parent
            visible: !root.showsKind
            reviewModel: root.reviewModel
            topInset: toolbar.height
            onOpen: (kind) => root.route = kind
            onChooseFolder: root.importing = true
            onShowSkipped: root.showingSkipped = true
        }

        Loader {
            id: kindContent
            objectName: "kindContent"
            anchors.fill: parent
            active: false
            onLoaded: (item as KindScreen).groupOpened.connect(root.openGroup)
        }
    }

    SelectionBar {
        id: selectionBar
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.height - root.selectionInset
        shown: root.selectionShown
        reviewModel: root.reviewModel
        onReview: root.showingReview = true
    }

    NoticeBanner {
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, parent.width)
        reviewModel: root.reviewModel
    }

    Loader {
        id: reviewLoader
        active: root.showingReview
        onLoaded: (item as Sheet).open()
        Component.onCompleted: setSource(root.screensFolder + "ReviewSheet.qml", { reviewModel: root.reviewModel })
    }
    Connections {
        target: reviewLoader.item
        ignoreUnknownSignals: true
        function onClosed() { root.showingReview = false }
    }

    Loader {
        id: skippedLoader
        active: root.showingSkipped
        onLoaded: (item as Sheet).open()
        Component.onCompleted: setSource(root.screensFolder + "SkippedSheet.qml", { reviewModel: root.reviewModel })
    }
    Connections {
        target: skippedLoader.item
        ignoreUnknownSignals: true
        function onClosed() { root.showingSkipped = false }
    }

    TrashAlert {
        id: trashAlert
        reviewModel: root.reviewModel
    }

    FolderDialog {
        id: folderChooser
        objectName: "folderChooser"
        title: "Choose a Folder"
        // It opens in the home folder, not in the directory the program was started from.
        currentFolder: StandardPaths.writableLocation(StandardPaths.HomeLocation)
        onAccepted: {
            root.importing = false
            root.reviewModel.setFolder(selectedFolder.toString()) // qmllint disable type
            root.reviewModel.startScan()
        }
        onRejected: root.importing = false
    }
}
