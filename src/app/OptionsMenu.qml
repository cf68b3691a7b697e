pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQml
import Sparvel.Model
import Sparvel.Look
import Sparvel.App

// The toolbar's Options menu: colour theme, scan options, folder choice, Trash emptying and the Full
// Disk Access settings. Disabled while a scan or a removal runs.
ToolButton {
    id: button

    required property ReviewModel reviewModel

    signal chooseFolder()

    readonly property alias menu: menu
    readonly property bool folderChosen: reviewModel.folder !== ""

    objectName: "optionsButton"
    enabled: reviewModel.phaseName !== "scanning" && !reviewModel.busy
    text: "Options"
    focusPolicy: Qt.StrongFocus
    Accessible.name: "Options"
    Accessible.role: Accessible.ButtonMenu

    contentItem: Row {
        spacing: 6
        opacity: button.enabled ? 1 : 0.45
        SymbolText {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "slider.horizontal.3"
            size: 17
            color: Look.palette.ink
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: Look.fonts.bodyMedium
            color: Look.palette.ink
        }
    }
    background: Rectangle {
        implicitHeight: 30
        radius: 8
        color: button.down || menu.visible ? Qt.rgba(1, 1, 1, 0.75)
             : button.hovered ? Qt.rgba(1, 1, 1, 0.5) : "transparent"
        FocusRing { radius: 10; visible: button.visualFocus }
    }

    onClicked: menu.open()
    // An open menu does not follow its button: it closes when a scan or a removal starts.
    onEnabledChanged: if (!enabled) menu.close()

    // "Use Standard Locations" is listed, after "Empty Trash…", only while a folder is chosen.
    Component {
        id: standardLocationsComponent
        MenuRow {
            objectName: "optionStandardLocations"
            text: "Use Standard Locations"
            symbol: "house"
            onTriggered: {
                button.reviewModel.setFolder("")
                button.reviewModel.startScan()
            }
        }
    }
    property MenuItem standardLocations: null
    function placeStandardLocations() {
        if (folderChosen === (standardLocations !== null)) return
        if (!folderChosen) {
            menu.removeItem(standardLocations)
            standardLocations = null
            return
        }
        standardLocations = standardLocationsComponent.createObject(null)
        for (let i = 0; i < menu.count; ++i)
            if (menu.itemAt(i) === emptyTrashItem) menu.insertItem(i + 1, standardLocations)
    }
    // Later, not inside the trigger of the row that is being removed.
    onFolderChosenChanged: Qt.callLater(placeStandardLocations) // qmllint disable type
    Component.onCompleted: placeStandardLocations()

    Menu {
        id: menu
        objectName: "optionsMenu"
        enabled: button.enabled
        y: button.height + 4
        x: button.width - width
        width: 340
        topPadding: 6
        bottomPadding: 6
        background: MenuCard { implicitWidth: 340 }
        // Rows inserted while the menu was closed are laid out before it shows.
        onAboutToShow: (contentItem as ListView).forceLayout()

        Label {
            leftPadding: 12
            topPadding: 6
            bottomPadding: 2
            text: "Colours"
            font: Look.fonts.sectionLabel
            color: Look.palette.inkSoft
        }
        Instantiator {
            model: Look.themes
            onObjectAdded: (index, object) => menu.insertItem(1 + index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
            delegate: MenuRow {
                required property string modelData
                objectName: "theme." + modelData
                text: modelData
                symbol: "circle.fill"
                tickable: true
                isOn: Look.theme === modelData
                onTriggered: Shell.storedTheme = modelData
            }
        }
        MenuSeparator {}
        MenuRow {
            objectName: "optionDeepScan"
            text: "Deep Scan (duplicates, versions, leftovers)"
            tickable: true
            isOn: button.reviewModel.deepScan
            onTriggered: button.reviewModel.deepScan = !button.reviewModel.deepScan
        }
        MenuRow {
            objectName: "optionIncludeXcode"
            text: "Include developer data (Xcode, simulators)"
            tickable: true
            isOn: button.reviewModel.includeXcode
            enabled: !button.folderChosen
            onTriggered: button.reviewModel.includeXcode = !button.reviewModel.includeXcode
        }
        MenuRow {
            objectName: "optionMaintenanceOnly"
            text: "Caches and logs only"
            tickable: true
            isOn: button.reviewModel.maintenanceOnly
            enabled: !button.folderChosen
            onTriggered: button.reviewModel.maintenanceOnly = !button.reviewModel.maintenanceOnly
        }
        MenuRow {
            objectName: "optionChooseFolder"
            text: "Choose a Folder…"
            symbol: "folder"
            onTriggered: button.chooseFolder()
        }
        MenuRow {
            id: emptyTrashItem
            objectName: "optionEmptyTrash"
            text: "Empty Trash…"
            symbol: "trash"
            enabled: !button.reviewModel.busy && !button.reviewModel.emptyingTrash
            onTriggered: button.reviewModel.requestEmptyTrash()
        }
        MenuSeparator {}
        MenuRow {
            objectName: "optionFullDiskAccess"
            text: "Open Full Disk Access Settings…"
            symbol: "lock.shield"
            onTriggered: Shell.openFullDiskAccessSettings()
        }
    }
}
