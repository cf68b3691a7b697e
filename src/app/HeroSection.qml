pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Sparvel.Model
import Sparvel.Look
import Sparvel.App

// The top of the home screen: the dial, the headline, the scan mode, the scan buttons, and the clutter
// and Trash buttons when they apply.
Column {
    id: hero

    required property ReviewModel reviewModel
    // Return and Escape reach the main button only while nothing covers the screen.
    property bool keysEnabled: true

    signal chooseFolder()

    readonly property string phase: reviewModel.phaseName
    readonly property bool scanning: phase === "scanning"
    readonly property bool done: phase === "done"
    readonly property var segments: reviewModel.kindsWithItems.map(kind => ({ // qmllint disable type
        kind: kind,
        bytes: reviewModel.bytesByKind[kind] || 0,
        count: reviewModel.itemCountsByKind[kind] || 0
    }))
    readonly property bool clutterShown: done && !reviewModel.busy && reviewModel.clutterCount >= 1
    readonly property bool trashShown: reviewModel.trashHasCleanup || reviewModel.emptyingTrash

    readonly property string title: {
        if (phase === "idle") return "Ready for a little tidy-up?"
        if (scanning) return "Looking around…"
        return reviewModel.totalBytes < 1 ? "Nicely tidy" : "Here’s what we found" // qmllint disable type
    }
    readonly property string subtitle: {
        if (phase === "idle") return "Find caches, old downloads and large files. Nothing is removed until you review it."
        if (scanning) return reviewModel.currentLocation === "" ? "Measuring files" : "Checking " + reviewModel.currentLocation
        return Shell.doneSubtitle(reviewModel.scopeTitle, reviewModel.itemCount, reviewModel.elapsed)
    }

    readonly property alias orb: orb
    readonly property alias mainButton: mainButton

    objectName: "heroSection"
    spacing: 22
    topPadding: 8

    HeroOrb {
        id: orb
        objectName: "heroOrb"
        anchors.horizontalCenter: parent.horizontalCenter
        z: 1
        phase: hero.reviewModel.phase
        segments: hero.segments
        total: hero.reviewModel.totalBytes // qmllint disable type
        estimated: hero.reviewModel.hasEstimatedItems
        diameter: 260
        onSelect: (kind) => hero.reviewModel.requestedRoute = kind
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        width: hero.width
        spacing: 8
        CrossFadeText {
            objectName: "headlineTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            text: hero.title
            font: Look.fonts.largeTitle
            color: Look.palette.ink
        }
        CrossFadeText {
            objectName: "headlineSubtitle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(460, parent.width)
            text: hero.subtitle
            font: Look.fonts.heroSubtitle
            color: Look.palette.inkSoft
        }
    }

    DeepScanToggle {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !hero.scanning
        reviewModel: hero.reviewModel
    }

    Row {
        objectName: "scanButtons"
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12

        PillButton {
            id: mainButton
            objectName: "mainButton"
            // The label is at least 150 points wide, centred.
            readonly property real widen: Math.max(0, 150 - implicitContentWidth) / 2
            large: true
            leftPadding: 30 + widen
            rightPadding: 30 + widen
            variant: hero.scanning ? "secondary" : "primary"
            text: hero.scanning ? "Stop"
                  : hero.done ? "Scan Again"
                  : hero.reviewModel.deepScan ? "Start Deep Scan" : "Start Scan"
            symbol: hero.scanning ? "stop.fill" : "sparkle.magnifyingglass"
            enabled: !hero.reviewModel.busy
            onClicked: hero.reviewModel.toggleScan()
            FocusRing {}
        }
        PillButton {
            objectName: "chooseFolderButton"
            visible: !hero.scanning
            large: true
            variant: "secondary"
            text: "Choose Folder"
            symbol: "folder"
            enabled: !hero.reviewModel.busy
            onClicked: hero.chooseFolder()
            FocusRing {}
        }
    }

    // Return starts (or repeats) a scan, Escape stops one: the main button's default and cancel keys.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: hero.keysEnabled && !hero.scanning && mainButton.enabled && hero.visible
        onActivated: mainButton.clicked()
    }
    Shortcut {
        sequence: "Escape"
        enabled: hero.keysEnabled && hero.scanning && mainButton.enabled && hero.visible
        onActivated: mainButton.clicked()
    }

    PillButton {
        objectName: "clutterButton"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: hero.clutterShown
        variant: "secondary"
        readonly property bool allSelected: hero.reviewModel.clutterSelected
        text: allSelected ? "Deselect All Clutter"
                          : "Select All Clutter · " + Look.byteCount(hero.reviewModel.clutterBytes) // qmllint disable type
        symbol: allSelected ? "xmark.circle" : "checkmark.circle"
        ToolTip.visible: hovered
        ToolTip.delay: 700
        ToolTip.text: "Caches, logs, old builds and simulators, installers, app leftovers, Mail downloads, and every copy but the newest in Duplicates and Versions. Large and older files are left for you to choose."
        onClicked: hero.reviewModel.selectClutter(!allSelected)
        FocusRing {}
    }

    PillButton {
        objectName: "trashButton"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: hero.trashShown
        variant: "secondary"
        symbol: "trash"
        text: hero.reviewModel.emptyingTrash ? "Emptying the Trash…" : "Empty Trash to Get the Space Back"
        enabled: !hero.reviewModel.busy && !hero.reviewModel.emptyingTrash
        onClicked: hero.reviewModel.requestEmptyTrash()
        FocusRing {}
    }
}
