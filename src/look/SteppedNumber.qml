import QtQuick
import Sparvel.Look

// A number that an animation moves every frame (`moving`) but that shows (`value`) only on the look's
// frame grid, so the animation draws no more pictures than the grid allows; the shown value catches up
// with the animation's last step on the next slot. A change made while nothing animates shows at once.
QtObject {
    id: number

    property real moving: 0
    property real value: 0
    property bool animating: false

    readonly property GridClock clock: GridClock {
        running: number.animating || number.value !== number.moving
        onTick: number.value = number.moving
    }
    onMovingChanged: if (!animating) value = moving
}
