import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sparvel.Look
import Sparvel.Screens

// The card at the top of a kind's or a group's list: badge, title, description, total and count, and
// the selection actions by the first rule that applies (`actionRule`). The actions are asked for
// through signals; the screen carries them out on the model.
GlassCard {
    id: header

    required property string kind
    required property double bytes
    required property int itemCount
    required property int removableCount
    required property bool allSelected
    required property bool allowsSelectAll
    // A group header shows this title and the group description; "" for a kind header.
    required property string titleOverride
    // The kind offers "Keep Newest in Each" over its sets (duplicates or versions with groups).
    required property bool hasKeepNewestGroups
    // The header's group is live, and whether it is a set of copies or versions.
    required property bool hasGroup
    required property bool groupIsCopy

    signal compareRequested()
    signal keepNewestRequested()
    signal keepNewestInEachRequested()
    signal selectAllRequested(bool selected)

    readonly property bool groupHeader: titleOverride !== ""
    readonly property string actionRule: hasGroup && groupIsCopy ? "copyGroup"
                                         : hasKeepNewestGroups ? "keepNewestInEach"
                                         : allowsSelectAll && removableCount > 0 ? "selectAll"
                                         : "none"
    // The size counts up or down to a new total.
    property double shownBytes: bytes
    Behavior on shownBytes { NumberAnimation { duration: 450; easing.type: Easing.OutCubic } }

    radius: 28
    padding: 22
    implicitHeight: rowContent.implicitHeight + 44

    RowLayout {
        id: rowContent
        width: header.width - 44
        spacing: 18

        IconBadge {
            Layout.alignment: Qt.AlignVCenter
            size: 64
            symbol: Kinds.symbol(header.kind)
            light: Kinds.light(header.kind)
            deep: Kinds.deep(header.kind)
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 6
            Text {
                objectName: "headerTitle"
                Layout.fillWidth: true
                text: header.groupHeader ? header.titleOverride : Kinds.title(header.kind)
                font: Look.fonts.screenTitle
                color: Look.palette.ink
                elide: Text.ElideRight
            }
            Text {
                objectName: "headerDescription"
                Layout.fillWidth: true
                text: header.groupHeader ? Screens.groupDescription(header.kind) : Kinds.blurb(header.kind)
                font: Look.fonts.callout
                color: Look.palette.inkSoft
                wrapMode: Text.WordWrap
            }
            Row {
                spacing: 8
                Text {
                    objectName: "headerSize"
                    anchors.baseline: countText.baseline
                    text: Look.byteCount(Math.round(header.shownBytes), Kinds.isEstimated(header.kind))
                    font: Look.fonts.headline
                    color: Look.palette.ink
                }
                Text {
                    id: countText
                    objectName: "headerCount"
                    text: Screens.countLine(header.kind, header.itemCount, header.hasGroup)
                    font: Look.fonts.callout
                    color: Look.palette.inkSoft
                }
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.leftMargin: 8 - rowContent.spacing > 0 ? 8 - rowContent.spacing : 0
            spacing: 8
            // Only the buttons of the rule that applies are made: a list opens without the others. Qt 6.4
            // will not load a bound component from a Loader, so these read the header's ids unbound.
            // qmllint disable unqualified
            Loader {
                Layout.alignment: Qt.AlignRight
                active: header.actionRule === "copyGroup"
                visible: active
                sourceComponent: PillButton {
                    objectName: "compareButton"
                    variant: "primary"
                    symbol: "rectangle.split.3x1"
                    text: "Compare"
                    onClicked: header.compareRequested()
                    FocusRing {}
                }
            }
            Loader {
                Layout.alignment: Qt.AlignRight
                active: header.actionRule === "copyGroup"
                visible: active
                sourceComponent: PillButton {
                    objectName: "keepNewestButton"
                    variant: "secondary"
                    text: "Keep Newest"
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: "Selects every copy except the most recently changed one."
                    onClicked: header.keepNewestRequested()
                    FocusRing {}
                }
            }
            Loader {
                Layout.alignment: Qt.AlignRight
                active: header.actionRule === "keepNewestInEach"
                visible: active
                sourceComponent: PillButton {
                    objectName: "keepNewestInEachButton"
                    variant: "secondary"
                    text: "Keep Newest in Each"
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: "Selects every file except the most recently changed one in each set."
                    onClicked: header.keepNewestInEachRequested()
                    FocusRing {}
                }
            }
            Loader {
                Layout.alignment: Qt.AlignRight
                active: header.actionRule === "selectAll"
                visible: active
                sourceComponent: PillButton {
                    objectName: "selectAllButton"
                    variant: "secondary"
                    text: header.allSelected ? "Deselect All" : "Select All"
                    onClicked: header.selectAllRequested(!header.allSelected)
                    FocusRing {}
                }
            }
            // qmllint enable unqualified
        }
    }
}
