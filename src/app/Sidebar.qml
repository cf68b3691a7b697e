pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Sparvel.Model
import Sparvel.Look
import Sparvel.App

// The left column: the mark, the "Overview" row and one row per kind: what the next scan will look at
// (disabled) until a scan is done, then what it found. Arrow keys move the selection while it has focus.
Item {
    id: sidebar

    required property ReviewModel reviewModel
    required property string route

    signal routeSelected(string route)

    readonly property bool done: reviewModel.phaseName === "done"
    readonly property var kinds: done ? reviewModel.kindsWithItems
                                      : reviewModel.standardKinds.concat(reviewModel.deepScan ? reviewModel.deepScanKinds : []) // qmllint disable type
    // The routes the arrow keys step through: the rows that can be selected.
    readonly property var selectableRoutes: ["overview"].concat(done ? kinds : []) // qmllint disable type

    objectName: "sidebar"
    enabled: !reviewModel.busy
    // Drawn into one texture that each frame draws as one piece: the column keeps still while the orb
    // moves, and where the CPU draws the window that is far cheaper than its dozens of pieces.
    layer.enabled: true
    activeFocusOnTab: true

    Accessible.role: Accessible.List
    Accessible.name: "Sidebar"

    function step(by) {
        const routes = selectableRoutes
        const here = routes.indexOf(route)
        const next = Math.max(0, Math.min(routes.length - 1, (here < 0 ? 0 : here + by)))
        routeSelected(routes[next])
    }

    Keys.onUpPressed: step(-1)
    Keys.onDownPressed: step(1)

    AmbientBackground { anchors.fill: parent; animated: false }
    Rectangle { anchors.fill: parent; color: Qt.rgba(1, 1, 1, 0.35) }

    Row {
        id: header
        objectName: "sidebarHeader"
        x: 18
        y: 14
        spacing: 11
        Accessible.role: Accessible.StaticText
        Accessible.name: "Sparvel, Review files & free up space"

        Item {
            width: 34
            height: 34
            anchors.verticalCenter: parent.verticalCenter
            SoftShadow {
                color: Look.faded(Look.palette.accentDeep, 0.35)
                shadowRadius: 8
                offsetY: 4
                shapeRadius: 17
            }
            Shape {
                anchors.fill: parent
                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: RadialGradient {
                        centerX: 0.35 * 34; centerY: 0.3 * 34; centerRadius: 22
                        focalX: centerX; focalY: centerY; focalRadius: 1
                        GradientStop { position: 0; color: "white" }
                        GradientStop { position: 1; color: Look.palette.accent }
                    }
                    PathAngleArc { centerX: 17; centerY: 17; radiusX: 17; radiusY: 17; startAngle: 0; sweepAngle: 360 }
                }
            }
            SymbolText {
                anchors.centerIn: parent
                symbol: "sparkles"
                size: 15
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                text: "Sparvel"
                font: Look.fonts.heading
                color: Look.palette.ink
                Accessible.ignored: true
            }
            Text {
                text: "Review files & free up space"
                font: Look.fonts.compactCaption
                color: Look.palette.inkSoft
                Accessible.ignored: true
            }
        }
    }

    Flickable {
        id: list
        anchors { top: header.bottom; topMargin: 10; left: parent.left; right: parent.right; bottom: parent.bottom }
        contentHeight: rows.height + 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: rows
            x: 8
            width: list.width - 16
            spacing: 2

            SidebarRow {
                objectName: "sidebarRow.overview"
                width: rows.width
                symbol: "sparkles"
                light: Look.faded(Look.palette.accent, 0.7)
                deep: Look.palette.accentDeep
                title: "Overview"
                bytes: sidebar.done ? sidebar.reviewModel.totalBytes : -1 // qmllint disable type
                estimated: sidebar.reviewModel.hasEstimatedItems
                selected: sidebar.route === "overview"
                keyboardFocus: sidebar.activeFocus
                onActivated: sidebar.routeSelected("overview")
                onDeselected: sidebar.routeSelected("")
            }

            Text {
                objectName: "sidebarSection"
                leftPadding: 8
                topPadding: 12
                bottomPadding: 4
                text: sidebar.done ? "Found" : "What we check"
                font: Look.fonts.sectionLabel
                color: Look.faded(Look.palette.inkSoft, 0.85)
            }

            Repeater {
                model: sidebar.kinds
                SidebarRow {
                    required property string modelData
                    objectName: "sidebarRow." + modelData
                    width: rows.width
                    enabled: sidebar.done
                    symbol: Kinds.symbol(modelData)
                    light: Kinds.light(modelData)
                    deep: Kinds.deep(modelData)
                    title: Kinds.title(modelData)
                    bytes: sidebar.reviewModel.bytesByKind[modelData] ?? -1
                    estimated: Kinds.isEstimated(modelData)
                    selected: sidebar.route === modelData
                    keyboardFocus: sidebar.activeFocus
                    onActivated: sidebar.routeSelected(modelData)
                    onDeselected: sidebar.routeSelected("")
                }
            }
        }
    }
}
