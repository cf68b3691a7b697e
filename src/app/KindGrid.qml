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

    signal open(string kind)

    readonly property int columns: Math.max(1, Math.floor((width + 16) / (230 + 16)))
    readonly property real cellWidth: (width - (columns - 1) * 16) / columns

    implicitHeight: layout.height

    Grid {
        id: layout
        width: grid.width
        columns: grid.columns
        rowSpacing: 16
        columnSpacing: 16
        verticalItemAlignment: Grid.AlignTop

        Repeater {
            model: grid.kinds
            KindTile {
                required property string modelData
                required property int index
                kind: modelData
                position: index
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
