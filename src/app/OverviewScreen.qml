import QtQuick
import QtQuick.Controls
import Sparvel.Model
import Sparvel.Look
import Sparvel.App

// The home screen: the hero section, then what a scan looks for (idle), nothing more (scanning), or the
// kinds it found and the places it could not read (done). It keeps no state of its own.
Item {
    id: screen

    required property ReviewModel reviewModel
    // Room for the toolbar that floats over the top of the screen.
    property real topInset: 0
    property bool keysEnabled: true

    signal open(string kind)
    signal chooseFolder()
    signal showSkipped()

    readonly property string phase: reviewModel.phaseName
    readonly property var foundKinds: reviewModel.kindsWithItems
    readonly property var idleKinds: reviewModel.standardKinds.concat(reviewModel.deepScan ? reviewModel.deepScanKinds : []) // qmllint disable type
    readonly property alias hero: hero
    readonly property alias flickable: flickable

    objectName: "overviewScreen"

    // Hidden beneath a kind screen it keeps its objects; it comes back at the top, as when first shown.
    // A hidden control would keep the keyboard focus and still take keys: the focus leaves with it.
    onVisibleChanged: {
        if (visible) flickable.contentY = 0
        else releaseFocus()
    }

    // The screen's background in the coordinates of a grid that the column holds at `x`, `y`, so the grid
    // can draw its copy beneath its tiles. None while the screen scrolls: the grids draw live then, as a
    // texture over a copy of the moving background would be drawn again for every frame.
    function backdropAt(x, y) {
        if (flickable.moving || scrollBar.pressed) return Qt.rect(0, 0, 0, 0)
        return Qt.rect(-(column.x + x), flickable.contentY - (column.y + y), width, height)
    }

    function holds(item) {
        for (let inner = item; inner; inner = inner.parent)
            if (inner === screen) return true
        return false
    }
    function releaseFocus() {
        let item = Window.activeFocusItem
        while (item && holds(item)) {
            item.focus = false
            const next = Window.activeFocusItem
            if (next === item) return
            item = next
        }
    }

    AmbientBackground {
        objectName: "overviewBackground"
        anchors.fill: parent
        animated: screen.phase === "scanning"
    }

    Flickable {
        id: flickable
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + screen.topInset + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { id: scrollBar }

        Column {
            id: column
            objectName: "overviewColumn"
            x: (flickable.width - width) / 2
            y: screen.topInset + 24
            width: Math.min(1000, flickable.width - 56)
            spacing: 30

            HeroSection {
                id: hero
                width: column.width
                bottomPadding: 4
                reviewModel: screen.reviewModel
                keysEnabled: screen.keysEnabled
                onChooseFolder: screen.chooseFolder()
            }

            Column {
                id: lookForSection
                objectName: "lookForSection"
                visible: screen.phase === "idle"
                width: column.width
                spacing: 14
                Text {
                    text: "What we look for"
                    font: Look.fonts.sectionTitle
                    color: Look.palette.ink
                }
                Loader {
                    id: idleGridLoader
                    width: parent.width
                    // By the phase, not by visibility: a hidden home screen keeps its tiles.
                    active: screen.phase === "idle"
                    // From its file, given what it reads of the screen: Qt 6.4 will not load a bound
                    // inline component from a Loader.
                    Component.onCompleted: setSource("KindGrid.qml", {
                        objectName: "idleGrid",
                        reviewModel: screen.reviewModel,
                        kinds: Qt.binding(() => screen.idleKinds),
                        found: false,
                        backdrop: Qt.binding(() => screen.backdropAt(lookForSection.x + idleGridLoader.x,
                                                                     lookForSection.y + idleGridLoader.y))
                    })
                }
            }

            Loader {
                id: foundGridLoader
                objectName: "foundGridLoader"
                width: column.width
                active: screen.phase === "done" && screen.foundKinds.length > 0
                asynchronous: true
                visible: active
                onLoaded: (item as KindGrid).open.connect(screen.open)
                Component.onCompleted: setSource("KindGrid.qml", {
                    objectName: "foundGrid",
                    reviewModel: screen.reviewModel,
                    kinds: Qt.binding(() => screen.foundKinds),
                    found: true,
                    backdrop: Qt.binding(() => screen.backdropAt(foundGridLoader.x, foundGridLoader.y))
                })
            }

            NothingFoundCard {
                width: column.width
                visible: screen.phase === "done" && screen.foundKinds.length === 0
            }

            UnreadPlacesCard {
                width: column.width
                visible: screen.phase === "done" && applies
                reviewModel: screen.reviewModel
                onShowSkipped: screen.showSkipped()
            }
        }
    }

    // Keeps the control that receives keyboard focus in view.
    Connections {
        target: screen.Window.window
        function onActiveFocusItemChanged() {
            const item = screen.Window.activeFocusItem
            if (!screen.visible || !item || !column.contains(column.mapFromItem(item, 0, 0))) return
            const top = item.mapToItem(column, 0, 0).y + column.y
            const bottom = top + item.height
            if (top - 24 < flickable.contentY) flickable.contentY = Math.max(0, top - 24)
            else if (bottom + 24 > flickable.contentY + flickable.height)
                flickable.contentY = Math.min(flickable.contentHeight - flickable.height, bottom + 24 - flickable.height)
        }
    }
}
