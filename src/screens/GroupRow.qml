import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sparvel.Look
import Sparvel.Screens

// One group (an app's cache folder or leftovers, a set of copies or versions) with its item count,
// size and a chevron. The click belongs to whoever holds the row (`clicked`).
Item {
    id: row

    required property string groupID
    required property string kind
    required property string name
    required property double bytes
    required property int itemCount
    required property date oldestDate
    required property date newestDate
    required property int folderCount
    // The file paths of the items, in item order (the help text of a set of copies).
    required property var paths

    signal clicked()

    readonly property bool hovering: hover.hovered
    readonly property bool iconLifted: hovering
    readonly property bool copyGroup: Kinds.isCopyKind(kind)
    readonly property string subtitle: Screens.groupSubtitle(kind, itemCount, oldestDate, newestDate, folderCount)
    readonly property string helpText: copyGroup ? paths.join("\n") : groupID

    implicitHeight: content.implicitHeight + 22
    implicitWidth: 600

    Accessible.role: Accessible.Button
    Accessible.name: name + ", " + subtitle
    Accessible.onPressAction: row.clicked()

    RowSurface {
        anchors.fill: parent
        highlighted: row.hovering
    }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: row.clicked() }
    ToolTip.visible: hover.hovered && row.helpText !== ""
    ToolTip.delay: 800
    ToolTip.text: helpText

    RowLayout {
        id: content
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 28
        spacing: 14

        IconBadge {
            Layout.alignment: Qt.AlignVCenter
            size: 38
            symbol: Kinds.symbol(row.kind)
            light: Kinds.light(row.kind)
            deep: Kinds.deep(row.kind)
            rowHovered: row.iconLifted
        }
        RowTexts {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            title: row.name
            subtitle: row.subtitle
            titleFont: Look.fonts.heading
        }
        Text {
            objectName: "groupSize"
            Layout.alignment: Qt.AlignVCenter
            text: Look.byteCount(row.bytes)
            font: Look.fonts.heading
            color: Look.palette.ink
        }
        SymbolText {
            Layout.alignment: Qt.AlignVCenter
            symbol: "chevron.right"
            size: Look.fonts.captionSize
            font.weight: Font.Bold
            color: Look.faded(Look.palette.inkSoft, 0.7)
        }
    }
}
