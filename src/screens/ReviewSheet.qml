pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sparvel.Look
import Sparvel.Model
import Sparvel.Screens

// The last stop before removal: the selection by kind (each kind's 50 largest as rows, the rest in one
// row), keep buttons that take items out of the selection, the warning about fully selected sets, what
// will happen to the files, and the button that closes the sheet and starts the removal. It closes by
// itself when the selection it shows runs out.
Sheet {
    id: sheet

    required property ReviewModel reviewModel

    width: 580
    height: 640

    readonly property bool empty: reviewModel.selectionCount === 0
    // Only a change to empty closes the sheet, never the state it opened with.
    onEmptyChanged: if (empty && opened) dismiss()

    ReviewSectionsModel {
        id: sections
        model: sheet.reviewModel
    }

    function startRemoval() {
        dismiss()
        reviewModel.removeSelection()
    }

    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 0

        SheetHeader {
            Layout.fillWidth: true
            Layout.topMargin: 26
            Layout.bottomMargin: 16
            spacing: 6
            centred: true
            title: "Review before removing"
            subtitle: Screens.formattedCount(sheet.reviewModel.selectionCount) + " items · " + Look.byteCount(sheet.reviewModel.selectionBytes, sheet.reviewModel.selectionHasEstimates)
            titleFont: Look.fonts.sheetTitle
            subtitleFont: Look.fonts.sheetSubtitle
            subtitleName: "reviewCount"
        }

        ScrollView {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn

            Column {
                x: 22
                width: scroller.availableWidth - 44
                spacing: 18
                Repeater {
                    model: sections
                    delegate: KindSection {
                        onKeepItem: itemID => sections.keepItem(itemID)
                        onKeepOverflow: kind => sections.keepRest(kind)
                    }
                }
                Item { width: 1; height: 4 }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 44
            color: Qt.rgba(1, 1, 1, 0.4)
            ColumnLayout {
                id: footer
                x: 22
                y: 22
                width: parent.width - 44
                spacing: 14

                NoticeLine {
                    objectName: "reviewWarning"
                    visible: sections.fullySelectedNames.length > 0
                    symbol: "exclamationmark.triangle.fill"
                    text: Screens.fullySelectedWarning(sections.fullySelectedNames)
                    textColor: "#C2410C"
                    bold: true
                }
                NoticeLine {
                    objectName: "reviewNote"
                    symbol: "info.circle"
                    text: Screens.removalNote(sections.permanentCount, sections.permanentIncludesSimulators)
                    textColor: Look.palette.inkSoft
                }
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 12
                    PillButton {
                        objectName: "cancelButton"
                        variant: "secondary"
                        large: true
                        text: "Cancel"
                        onClicked: sheet.dismiss()
                        FocusRing {}
                    }
                    PillButton {
                        objectName: "removeButton"
                        variant: "destructive"
                        large: true
                        symbol: "trash"
                        text: sections.permanentCount > 0 ? "Remove" : "Move to Trash"
                        enabled: !sheet.empty
                        onClicked: sheet.startRemoval()
                        FocusRing {}
                    }
                }
            }
        }
    }

    component NoticeLine: RowLayout {
        property string symbol
        property alias text: labelText.text
        property color textColor
        property bool bold: false
        Layout.fillWidth: true
        spacing: 6
        SymbolText {
            Layout.alignment: Qt.AlignTop
            symbol: parent.symbol
            size: Look.fonts.captionSize + 1
            color: parent.textColor
        }
        Text {
            id: labelText
            Layout.fillWidth: true
            font: parent.bold ? Look.fonts.captionBold : Look.fonts.caption
            color: parent.textColor
            wrapMode: Text.WordWrap
        }
    }

    component KindSection: Column {
        id: section
        required property string kind
        required property int itemCount
        required property double bytes
        required property bool estimated
        required property var items
        required property int restCount
        required property double restBytes
        signal keepItem(string itemID)
        signal keepOverflow(string kind)
        width: parent ? parent.width : 0
        spacing: 8

        RowLayout {
            width: parent.width
            spacing: 10
            IconBadge {
                size: 26
                symbol: Kinds.symbol(section.kind)
                light: Kinds.light(section.kind)
                deep: Kinds.deep(section.kind)
            }
            Text {
                text: Kinds.title(section.kind)
                font: Look.fonts.subheadline
                color: Look.palette.ink
            }
            Text {
                text: Screens.formattedCount(section.itemCount)
                font: Look.fonts.caption
                color: Look.palette.inkSoft
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "sectionBytes"
                text: Look.byteCount(section.bytes, section.estimated)
                font: Look.fonts.caption
                color: Look.palette.inkSoft
            }
        }

        GlassCard {
            width: parent.width
            height: rows.implicitHeight + 12
            radius: 18
            padding: 6
            Column {
                id: rows
                width: section.width - 12
                Repeater {
                    model: section.items
                    delegate: Column {
                        id: itemRow
                        required property var modelData
                        required property int index
                        readonly property bool last: index === section.items.length - 1 && section.restCount === 0
                        width: rows.width
                        RowLayout {
                            x: 10
                            width: parent.width - 20
                            height: implicitHeight + 16
                            spacing: 10
                            Column {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    width: parent.width
                                    text: itemRow.modelData.title
                                    font: Look.fonts.reviewItemTitle
                                    color: Look.palette.ink
                                    elide: Text.ElideRight
                                }
                                Text {
                                    width: parent.width
                                    text: itemRow.modelData.detail
                                    font: Look.fonts.caption2
                                    color: Look.palette.inkSoft
                                    elide: Text.ElideMiddle
                                }
                            }
                            Text {
                                text: Look.byteCount(itemRow.modelData.bytes, section.estimated)
                                font: Look.fonts.caption
                                color: Look.palette.ink
                            }
                            AbstractButton {
                                objectName: "keepButton"
                                width: 20
                                height: 20
                                Accessible.name: "Keep " + itemRow.modelData.title
                                ToolTip.visible: hovered
                                ToolTip.delay: 500
                                ToolTip.text: "Keep this item"
                                contentItem: SymbolText {
                                    symbol: "xmark.circle.fill"
                                    size: 17
                                    color: Look.faded(Look.palette.inkSoft, 0.6)
                                }
                                background: null
                                onClicked: section.keepItem(itemRow.modelData.itemID)
                            }
                        }
                        Rectangle {
                            visible: !itemRow.last
                            width: parent.width
                            height: 1
                            color: Look.faded(Look.palette.inkSoft, 0.4 * 0.35)
                        }
                    }
                }
                RowLayout {
                    objectName: "overflowRow"
                    visible: section.restCount > 0
                    x: 10
                    width: parent.width - 20
                    height: visible ? implicitHeight + 18 : 0
                    spacing: 10
                    Text {
                        text: Screens.overflowText(section.restCount)
                        font: Look.fonts.caption
                        color: Look.palette.inkSoft
                    }
                    Item { Layout.fillWidth: true }
                    Text {
                        text: Look.byteCount(section.restBytes, section.estimated)
                        font: Look.fonts.caption
                        color: Look.palette.inkSoft
                    }
                    AbstractButton {
                        objectName: "keepTheseButton"
                        contentItem: Text {
                            text: "Keep These"
                            font: Look.fonts.captionBold
                            color: Look.palette.accentDeep
                        }
                        background: null
                        onClicked: section.keepOverflow(section.kind)
                    }
                }
            }
        }
    }
}
