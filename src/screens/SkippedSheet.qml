pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sparvel.Look
import Sparvel.Screens

// The places the last scan could not read: folders that took too long, paths blocked by permissions
// and standard folders skipped because they are links. Only lists that hold something get a section.
Sheet {
    id: sheet

    required property ReviewModel reviewModel

    width: 640
    height: 460

    contentItem: FocusScope { // qmllint disable deferred-property-id
        focus: true
        Keys.onReturnPressed: sheet.dismiss()
        Keys.onEnterPressed: sheet.dismiss()

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 14

            SheetHeader {
                Layout.fillWidth: true
                spacing: 14
                title: "Places that weren\u2019t scanned"
                subtitle: "These aren\u2019t included in the totals."
                titleFont: Look.fonts.title
            }
            ScrollView {
                id: scroller
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                clip: true
                ScrollBar.vertical.policy: ScrollBar.AlwaysOn
                Column {
                    width: scroller.availableWidth - 14
                    spacing: 16
                    PathSection {
                        objectName: "timedOutSection"
                        title: "Took too long to list"
                        paths: sheet.reviewModel.timedOutFolders
                    }
                    PathSection {
                        objectName: "blockedSection"
                        title: Screens.blockedTitle(sheet.reviewModel.deniedPaths.length, sheet.reviewModel.inaccessible) // qmllint disable type
                        paths: sheet.reviewModel.deniedPaths
                    }
                    PathSection {
                        objectName: "skippedSection"
                        title: "Skipped: folder is a symlink"
                        paths: sheet.reviewModel.skippedRoots
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                PillButton {
                    objectName: "fullDiskAccessButton"
                    visible: sheet.reviewModel.inaccessible >= 1 // qmllint disable type
                    variant: "secondary"
                    text: "Full Disk Access\u2026"
                    onClicked: Screens.openFullDiskAccessSettings()
                    FocusRing {}
                }
                Item { Layout.fillWidth: true }
                PillButton {
                    objectName: "doneButton"
                    variant: "primary"
                    text: "Done"
                    onClicked: sheet.dismiss()
                    FocusRing {}
                }
            }
        }
    }

    component PathSection: Column {
        id: section
        property string title
        property var paths: []
        width: parent ? parent.width : 0
        visible: paths.length > 0
        spacing: 8
        Text {
            text: section.title
            font: Look.fonts.smallHeadline
            color: Look.palette.ink
        }
        GlassCard {
            width: section.width
            height: list.implicitHeight + 28
            radius: 16
            padding: 14
            Column {
                id: list
                width: section.width - 28
                spacing: 6
                Repeater {
                    model: section.paths
                    delegate: TextEdit {
                        required property string modelData
                        width: list.width
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.WrapAnywhere
                        text: Screens.tildePath(modelData)
                        font: Look.fonts.pathCaption
                        color: Look.palette.ink
                    }
                }
            }
        }
    }
}
