import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sparvel.Look
import Sparvel.Screens

// One review item: its check, badge, title and folder, its size and, below, its date, its shared part
// or "Review only", and a button that shows the file in the file manager. A click anywhere else asks
// to toggle the item (`toggleRequested`); items that cannot be removed never ask.
Item {
    id: row

    required property string itemID
    required property string kind
    required property string title
    required property string detail
    required property double bytes
    required property date date
    required property bool canRemove
    required property double sharedBytes
    required property string path
    required property bool selected

    signal toggleRequested()

    readonly property bool hovering: hover.hovered
    readonly property bool iconLifted: hovering
    // Which line stands under the size: "date", "shared" or "reviewOnly".
    readonly property string trailingForm: !canRemove ? "reviewOnly" : sharedBytes > 0 ? "shared" : "date"
    readonly property string helpText: path !== "" ? path : title

    implicitHeight: content.implicitHeight + 22
    implicitWidth: 600

    function toggle() {
        if (canRemove) toggleRequested()
    }

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: canRemove ? "Toggles selection" : "Review only"
    Accessible.checkable: canRemove
    Accessible.checked: selected
    Accessible.onPressAction: toggle()
    Accessible.onToggleAction: toggle()

    RowSurface {
        anchors.fill: parent
        highlighted: row.selected || row.hovering
        tint: row.selected ? Kinds.light(row.kind) : "transparent"
    }

    HoverHandler { id: hover }
    // The tap is the row's alone; a list still takes a drag that starts on it.
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: row.toggle() }
    ToolTip.visible: hover.hovered && !finderButton.hovered && !trailingHelp.hovered
    ToolTip.delay: 800
    ToolTip.text: helpText

    RowLayout {
        id: content
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 28
        spacing: 14

        SelectionCheck {
            Layout.alignment: Qt.AlignVCenter
            isOn: row.selected
            enabled: row.canRemove
        }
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
            title: row.title
            subtitle: row.detail
            titleFont: Look.fonts.itemTitle
            subtitleElide: Text.ElideMiddle
        }
        Column {
            id: trailing
            Layout.alignment: Qt.AlignVCenter
            spacing: 3
            Text {
                objectName: "rowSize"
                anchors.right: parent.right
                text: Look.byteCount(row.bytes, Kinds.isEstimated(row.kind))
                font: Look.fonts.itemTitle
                color: Look.palette.ink
            }
            Item {
                id: trailingLine
                objectName: "trailingLine"
                anchors.right: parent.right
                implicitWidth: row.trailingForm === "reviewOnly" ? capsule.width : lineText.implicitWidth
                implicitHeight: row.trailingForm === "reviewOnly" ? capsule.height : lineText.implicitHeight
                width: implicitWidth
                height: implicitHeight

                HoverHandler { id: trailingHelp; enabled: row.trailingForm !== "date" }
                ToolTip.visible: trailingHelp.hovered
                ToolTip.delay: 500
                ToolTip.text: row.trailingForm === "shared"
                              ? "This file is an APFS copy. The shared part is freed only when every copy is removed."
                              : "Hard-linked data is shared with another file, so removing this copy frees nothing."

                Text {
                    id: lineText
                    objectName: "trailingText"
                    anchors.right: parent.right
                    visible: row.trailingForm !== "reviewOnly"
                    text: row.trailingForm === "shared"
                          ? Look.byteCount(row.sharedBytes) + " shared with a copy"
                          : Screens.abbreviatedDate(row.date)
                    font: Look.fonts.caption
                    color: Look.palette.inkSoft
                }
                Rectangle {
                    id: capsule
                    objectName: "reviewOnlyCapsule"
                    anchors.right: parent.right
                    visible: row.trailingForm === "reviewOnly"
                    width: capsuleText.implicitWidth + 14
                    height: capsuleText.implicitHeight + 4
                    radius: height / 2
                    color: Look.faded(Look.palette.accent, 0.18)
                    Text {
                        id: capsuleText
                        anchors.centerIn: parent
                        // Laid out only on the rows that show it.
                        text: capsule.visible ? "Review only" : ""
                        font: Look.fonts.caption2Bold
                        color: Look.palette.ink
                    }
                }
            }
        }
        // The button's place is kept on every row, so the sizes line up.
        Item {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 24
            implicitHeight: 24
            // A plain button: the list makes a row as it scrolls in, and a control with a symbol item
            // costs more to make than this. It takes the focus on a click or Tab, as buttons here do;
            // a click or Space shows the file.
            MouseArea {
                id: finderButton
                objectName: "finderButton"
                readonly property bool hovered: containsMouse
                function reveal() { Screens.revealInFileManager(row.path) }
                visible: row.path !== ""
                width: 24
                height: 24
                hoverEnabled: true
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: "Show in Finder"
                Accessible.onPressAction: reveal()
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: "Show in Finder"
                onPressed: forceActiveFocus(Qt.MouseFocusReason)
                onClicked: reveal()
                Keys.onReleased: event => {
                    if (event.key === Qt.Key_Space && !event.isAutoRepeat) reveal()
                }

                FilledCircleSymbol {
                    anchors.centerIn: parent
                    symbol: "magnifyingglass.circle.fill"
                    size: 20
                    color: Look.palette.inkSoft
                    opacity: row.hovering ? 0.9 : 0.45
                }
            }
        }
    }
}
