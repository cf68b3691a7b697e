pragma ComponentBehavior: Bound
import QtQuick
import Sparvel.Model
import Sparvel.Look

// Tiles of kinds in adaptive columns at least 230 points wide, 16 points apart, top-aligned.
Item {
    id: grid

    required property ReviewModel reviewModel
    required property var kinds
    property bool found: false
    // Where the screen's background lies, in the grid's coordinates. Given one, the grid draws as one
    // texture over a copy of that background while no tile moves: where the CPU draws the window, its
    // dozens of pieces cost a large share of every frame even while the pointer moves elsewhere, and an
    // opaque texture keeps the texts' subpixel smoothing.
    property rect backdrop: Qt.rect(0, 0, 0, 0)

    signal open(string kind)

    readonly property int columns: Math.max(1, Math.floor((width + 16) / (230 + 16)))
    readonly property real cellWidth: (width - (columns - 1) * 16) / columns
    // No tile is lifted, pressed, fading in or settling: the grid can be drawn from its texture.
    readonly property bool still: {
        void tilesAdded // Read again as each tile arrives: the count changes before the tiles are there.
        for (let index = 0; index < tiles.count; ++index) {
            const tile = tiles.itemAt(index) as KindTile
            if (tile && !tile.still) return false
        }
        return true
    }
    readonly property bool drawnAsOne: canvas.layer.enabled
    property int tilesAdded: 0

    implicitHeight: layout.height

    // The texture reaches past the tiles as far as their cards' shadows do, except above: there the
    // shadows fade out within a few points, and what lies above the grid (a title, the hero's buttons and
    // their shadows) must not be covered by the copy of the background.
    Item {
        id: canvas
        x: -36
        y: -10
        width: grid.width + 2 * 36
        height: layout.height + 10 + 48
        layer.enabled: grid.backdrop.width > 0 && grid.still

        AmbientBackground {
            objectName: "backdropCopy"
            x: grid.backdrop.x - canvas.x
            y: grid.backdrop.y - canvas.y
            width: grid.backdrop.width
            height: grid.backdrop.height
            visible: canvas.layer.enabled
            animated: false
        }

        Grid {
            id: layout
            x: -canvas.x
            y: -canvas.y
            width: grid.width
            columns: grid.columns
            rowSpacing: 16
            columnSpacing: 16
            verticalItemAlignment: Grid.AlignTop

            Repeater {
                id: tiles
                model: grid.kinds
                onItemAdded: ++grid.tilesAdded
                KindTile {
                    required property string modelData
                    required property int index
                    kind: modelData
                    // A tile whose kind goes while it is still being made reads index -1 until it is dropped.
                    position: Math.max(0, index)
                    width: grid.cellWidth
                    found: grid.found
                    bytes: grid.reviewModel.bytesByKind[modelData] || 0
                    count: grid.reviewModel.itemCountsByKind[modelData] || 0
                    share: grid.reviewModel.totalBytes < 1 ? 0 : bytes / grid.reviewModel.totalBytes // qmllint disable type
                    onOpened: grid.open(modelData)
                }
            }
        }
    }
}
