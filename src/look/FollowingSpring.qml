import QtQuick
import Sparvel.Look

// A number that follows its target like an interactive spring, keeping its velocity when the target
// moves. It ticks with the frames, and only while it moves.
SpringFollower {
    id: spring

    readonly property FrameAnimation ticker: FrameAnimation {
        running: spring.moving
        onTriggered: spring.advance(frameTime)
    }
}
