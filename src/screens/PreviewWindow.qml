pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Sparvel.Look
import Sparvel.Screens

// A quick look at one file of `paths`: images and PDFs drawn, text files read (their first 256 KiB),
// anything else named with an "Open" button for the desktop's default application. It is open while
// `path` is set; the arrow keys step through `paths`, Space and Escape close it (clearing `path`).
T.Popup {
    id: preview

    property var paths: []
    property string path: ""

    readonly property int index: paths.indexOf(path)

    function step(by) {
        if (paths.length === 0) return
        let next = index < 0 ? 0 : Math.max(0, Math.min(paths.length - 1, index + by))
        path = paths[next]
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: parent ? parent.width * 0.8 : 800
    height: parent ? parent.height * 0.86 : 600
    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    visible: path !== ""
    onClosed: path = ""

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }

    PreviewContent {
        id: content
        path: preview.path
    }

    background: Rectangle {
        radius: 14
        color: Look.palette.surface
        border.width: 1
        border.color: Look.faded(Look.palette.inkSoft, 0.25)
    }

    contentItem: FocusScope { // qmllint disable deferred-property-id
        focus: true
        Keys.onLeftPressed: preview.step(-1)
        Keys.onUpPressed: preview.step(-1)
        Keys.onRightPressed: preview.step(1)
        Keys.onDownPressed: preview.step(1)
        Keys.onSpacePressed: preview.close()

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 12
                spacing: 10
                Text {
                    objectName: "previewName"
                    Layout.fillWidth: true
                    text: preview.path.substring(preview.path.lastIndexOf("/") + 1)
                    font: Look.fonts.heading
                    color: Look.palette.ink
                    elide: Text.ElideMiddle
                }
                Text {
                    visible: preview.paths.length > 1 && preview.index >= 0
                    text: (preview.index + 1) + " of " + preview.paths.length
                    font: Look.fonts.caption
                    color: Look.palette.inkSoft
                }
                PillButton {
                    variant: "secondary"
                    symbol: "chevron.left"
                    enabled: preview.index > 0
                    visible: preview.paths.length > 1
                    Accessible.name: "Previous"
                    focusPolicy: Qt.NoFocus
                    onClicked: preview.step(-1)
                }
                PillButton {
                    variant: "secondary"
                    symbol: "chevron.right"
                    enabled: preview.index >= 0 && preview.index < preview.paths.length - 1
                    visible: preview.paths.length > 1
                    Accessible.name: "Next"
                    focusPolicy: Qt.NoFocus
                    onClicked: preview.step(1)
                }
                PillButton {
                    variant: "primary"
                    text: "Close"
                    focusPolicy: Qt.NoFocus
                    onClicked: preview.close()
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.bottomMargin: 12
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.75)
                clip: true

                Image {
                    objectName: "previewImage"
                    anchors.fill: parent
                    anchors.margins: 8
                    visible: content.kind === "image"
                    asynchronous: true
                    fillMode: Image.PreserveAspectFit
                    autoTransform: true
                    smooth: true
                    mipmap: true
                    sourceSize: Qt.size(width * 2, height * 2) // qmllint disable type
                    source: content.kind === "image" ? Screens.fileUrl(preview.path) : ""
                }

                // The pages one under the other, each drawn off the main thread when it comes into view.
                ListView {
                    id: pages
                    objectName: "previewPdf"
                    anchors.fill: parent
                    anchors.margins: 8
                    visible: content.kind === "pdf"
                    clip: true
                    spacing: 12
                    model: content.kind === "pdf" ? content.pageCount : 0
                    ScrollBar.vertical: ScrollBar {}
                    delegate: Image {
                        required property int index
                        width: pages.width
                        height: Math.round(width * 1.414)
                        asynchronous: true
                        cache: false
                        fillMode: Image.PreserveAspectFit
                        sourceSize: Qt.size(width * 2, height * 2) // qmllint disable type
                        source: Screens.pdfPageSource(preview.path, index)
                    }
                }

                ScrollView {
                    objectName: "previewText"
                    anchors.fill: parent
                    anchors.margins: 8
                    visible: content.kind === "text"
                    TextArea {
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        text: content.kind === "text" ? content.text : ""
                        font: Look.fonts.fileText
                        color: Look.palette.ink
                        background: null
                    }
                }

                Column {
                    objectName: "previewOther"
                    anchors.centerIn: parent
                    visible: content.kind === "other"
                    spacing: 10
                    SymbolText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        symbol: "doc.richtext"
                        size: 64
                        color: Look.faded(Look.palette.inkSoft, 0.6)
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: preview.path.substring(preview.path.lastIndexOf("/") + 1)
                        font: Look.fonts.cardTitle
                        color: Look.palette.ink
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Screens.tildePath(preview.path.substring(0, preview.path.lastIndexOf("/")))
                        font: Look.fonts.caption
                        color: Look.palette.inkSoft
                    }
                    PillButton {
                        objectName: "openButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        variant: "primary"
                        text: "Open"
                        onClicked: Screens.openExternally(preview.path)
                        FocusRing {}
                    }
                }
            }
        }
    }
}
