import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sparvel.Look
import Sparvel.Screens

// One file of a set of copies or versions: its thumbnail, the "Newest" badge, its check, five facts
// with those that differ from the newest file highlighted, and Preview and Show in Finder. A click
// anywhere else asks to toggle the file. The creation date and thumbnail load off the main thread.
Item {
    id: card

    required property string itemID
    required property string kind
    required property string title
    required property string detail
    required property double bytes
    required property date date
    required property bool canRemove
    required property string path
    required property bool newest
    required property var differences
    required property bool selected

    signal toggleRequested()
    signal previewRequested()

    readonly property int springDuration: Look.springDuration(0.2, 0.85)
    readonly property bool hasThumbnail: thumbnail.status === Image.Ready && thumbnail.implicitWidth > 0

    function differs(fact) { return differences.indexOf(fact) >= 0 }
    function toggle() { if (canRemove) toggleRequested() }

    width: 250
    implicitWidth: 250
    implicitHeight: layout.implicitHeight + 28

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.checkable: canRemove
    Accessible.checked: selected
    Accessible.onPressAction: toggle()
    Accessible.onToggleAction: toggle()

    CreationDate {
        id: creation
        path: card.path
    }

    Rectangle {
        objectName: "cardFill"
        anchors.fill: parent
        radius: 22
        color: Qt.rgba(1, 1, 1, card.selected ? 0.85 : 0.6)
        Behavior on color { ColorAnimation { duration: card.springDuration } }
    }
    Rectangle {
        anchors.fill: parent
        radius: 22
        color: card.selected ? Look.faded(Kinds.light(card.kind), 0.3) : "transparent"
        Behavior on color { ColorAnimation { duration: card.springDuration } }
    }
    Rectangle {
        objectName: "cardBorder"
        anchors.fill: parent
        radius: 22
        color: "transparent"
        border.width: card.selected ? 2 : 1
        border.color: card.selected ? Look.faded(Look.palette.accentDeep, 0.6) : Qt.rgba(1, 1, 1, 0.9)
    }

    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: card.toggle() }

    ColumnLayout {
        id: layout
        x: 14
        y: 14
        width: card.width - 28
        spacing: 12

        Item {
            objectName: "thumbnailArea"
            Layout.fillWidth: true
            Layout.preferredHeight: 170

            Rectangle {
                anchors.fill: parent
                radius: 16
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            Image {
                id: thumbnail
                objectName: "thumbnail"
                anchors.fill: parent
                anchors.margins: 10
                visible: card.hasThumbnail
                asynchronous: true
                // Each card loads its own; nothing is kept after the card goes.
                cache: false
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
                sourceSize: Qt.size(460, 300) // qmllint disable type
                source: Screens.thumbnailSource(card.path)
                Accessible.ignored: true
            }
            SymbolText {
                objectName: "placeholder"
                anchors.centerIn: parent
                visible: !card.hasThumbnail
                symbol: "doc.richtext"
                size: 44
                color: Look.palette.inkSoft
                opacity: 0.5
            }
            RowLayout {
                anchors.fill: parent
                anchors.margins: 10
                Rectangle {
                    objectName: "newestBadge"
                    Layout.alignment: Qt.AlignTop
                    visible: card.newest
                    width: newestText.implicitWidth + 16
                    height: newestText.implicitHeight + 6
                    radius: height / 2
                    color: Qt.rgba(95 / 255, 200 / 255, 160 / 255, 1)
                    Text {
                        id: newestText
                        anchors.centerIn: parent
                        text: "Newest"
                        font: Look.fonts.caption2Heavy
                        color: "white"
                    }
                }
                Item { Layout.fillWidth: true }
                SelectionCheck {
                    Layout.alignment: Qt.AlignTop
                    isOn: card.selected
                    enabled: card.canRemove
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 7
            CompareFact { label: "Name"; value: card.title; differs: card.differs("name") }
            CompareFact { label: "Folder"; value: card.detail; differs: card.differs("folder") }
            CompareFact { label: "Saved"; value: Screens.abbreviatedDateTime(card.date); differs: card.differs("modified") }
            CompareFact {
                label: "Created"
                value: creation.created === undefined ? "—" : Screens.abbreviatedDateTime(creation.created)
                differs: false
            }
            CompareFact { label: "Size"; value: Look.byteCount(card.bytes); differs: card.differs("size") }
        }

        RowLayout {
            spacing: 8
            PillButton {
                objectName: "previewButton"
                variant: "secondary"
                symbol: "eye"
                text: "Preview"
                onClicked: card.previewRequested()
                FocusRing {}
            }
            PillButton {
                objectName: "cardFinderButton"
                visible: card.path !== ""
                variant: "secondary"
                symbol: "magnifyingglass"
                Accessible.name: "Show in Finder"
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: "Show in Finder"
                onClicked: Screens.revealInFileManager(card.path)
                FocusRing {}
            }
        }
    }

    component CompareFact: Column {
        id: fact
        required property string label
        required property string value
        required property bool differs

        Layout.fillWidth: true
        spacing: 1

        HoverHandler { id: factHover }
        ToolTip.visible: factHover.hovered && fact.differs
        ToolTip.delay: 500
        ToolTip.text: fact.differs ? "Different from the newest file" : ""

        Text {
            text: fact.label.toUpperCase()
            font: Look.fonts.factLabel
            color: Look.palette.inkSoft
        }
        Rectangle {
            objectName: fact.differs ? "highlight" : "plain"
            width: Math.min(fact.width, valueText.implicitWidth + (fact.differs ? 10 : 0))
            height: valueText.height + (fact.differs ? 2 : 0)
            radius: 5
            color: fact.differs ? Qt.rgba(1, 233 / 255, 174 / 255, 0.8) : "transparent"
            Text {
                id: valueText
                x: fact.differs ? 5 : 0
                y: fact.differs ? 1 : 0
                width: fact.width - (fact.differs ? 10 : 0)
                text: Screens.elideMiddle(fact.value, font, width, 2)
                font: fact.differs ? Look.fonts.factDiffers : Look.fonts.fact
                color: Look.palette.ink
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 2
            }
        }
    }
}
