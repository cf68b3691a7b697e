pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sparvel.Look
import Sparvel.Model
import Sparvel.Screens

// The members of one set of copies or versions side by side, newest first, with what differs from the
// newest marked, a preview, and "Keep Newest". It only changes the selection. It follows the set live
// and closes itself when a change leaves one file or none.
Sheet {
    id: sheet

    required property ReviewModel reviewModel
    required property string groupID

    // The file shown in the preview, "" for none. The preview itself steps and clears it.
    property alias previewing: preview.path

    // At least 860 × 580, ideally 900 wide, measured against the window it covers: the sheet's parent
    // item (the screen's loader) has no size of its own.
    readonly property Item window: Overlay.overlay
    width: Math.max(860, Math.min(900, window ? window.width - 40 : 900))
    // As high as the cards need, above the smallest height and within the window.
    height: Math.max(580, Math.min(contentItem.implicitHeight, window ? window.height - 20 : 640))

    // The set's items newest first; the sheet closes when a change leaves one or none.
    GroupItemsModel {
        id: set
        model: sheet.reviewModel
        groupID: sheet.groupID
        newestFirst: true
        onCountChanged: if (sheet.watching && count <= 1) sheet.dismiss()
    }
    property bool watching: false
    Component.onCompleted: watching = true
    readonly property bool versions: Kinds.kind(set.kind) === ItemKind.ItemKind.versions

    // Space previews the card that holds the keyboard focus, or the first card when none does. A
    // focused button takes Space itself: a card's Preview button previews its own card.
    function previewFocusedCard() {
        let card = strip.itemAtIndex(0)
        for (let item = strip.Window.activeFocusItem; item; item = item.parent)
            if (item.parent === strip.contentItem) {
                card = item
                break
            }
        if (card) previewing = card.path
    }

    focus: true
    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 0
        focus: true
        Keys.onSpacePressed: sheet.previewFocusedCard()

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 22
            spacing: 12
            SheetHeader {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 4
                title: sheet.versions ? "Compare Versions" : "Compare Copies"
                subtitle: sheet.versions
                          ? "Same name, different content. The newest is first. Select the ones you no longer need; nothing is removed until you review."
                          : "These files are byte-for-byte identical. Keep one; the others free up their full size."
                titleFont: Look.fonts.screenTitle
                titleName: "compareTitle"
            }
            PillButton {
                objectName: "doneButton"
                Layout.alignment: Qt.AlignTop
                variant: "secondary"
                text: "Done"
                onClicked: sheet.dismiss()
                FocusRing {}
            }
        }

        ListView {
            id: strip
            objectName: "cardStrip"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // The tallest card and the scroll bar below it.
            Layout.preferredHeight: topMargin + contentItem.childrenRect.height + cardScrollBar.height
            Layout.bottomMargin: 8
            orientation: ListView.Horizontal
            spacing: 14
            leftMargin: 22
            rightMargin: 22
            topMargin: 4
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: set
            // Only while the cards overflow the strip: where they all fit, a bar always on would show a
            // handle as wide as its track.
            ScrollBar.horizontal: ScrollBar {
                id: cardScrollBar
                policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
            delegate: CompareCard {
                required property int index
                onToggleRequested: set.toggle(index)
                onPreviewRequested: sheet.previewing = path
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 44
            color: Qt.rgba(1, 1, 1, 0.4)
            RowLayout {
                id: footer
                anchors.fill: parent
                anchors.margins: 22
                spacing: 12
                SymbolText {
                    symbol: "info.circle"
                    size: Look.fonts.captionSize + 2
                    color: Look.palette.inkSoft
                }
                Text {
                    objectName: "compareFooter"
                    Layout.fillWidth: true
                    text: Screens.compareFooter(set.selectedCount, set.count)
                    font: Look.fonts.caption
                    color: Look.palette.inkSoft
                    wrapMode: Text.WordWrap
                }
                PillButton {
                    objectName: "keepNewestButton"
                    variant: "primary"
                    text: "Keep Newest"
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: "Selects every file except the most recently changed one. Remove them from the selection bar."
                    onClicked: set.selectAllButNewest()
                    FocusRing {}
                }
            }
        }
    }

    PreviewWindow {
        id: preview
        paths: set.previewPaths
    }
}
