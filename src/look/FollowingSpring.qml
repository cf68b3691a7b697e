import QtQuick
import Sparvel.Look

// A number that follows its target like an interactive spring, keeping its velocity when the target
// moves. It moves on the look's frame grid, and only until it has settled.
SpringFollower {
    id: spring

    readonly property GridClock ticker: GridClock {
        property real last: 0
        running: spring.moving
        onRunningChanged: last = Look.referenceSeconds()
        onTick: (seconds) => {
            spring.advance(seconds - last)
            last = seconds
        }
    }
}
