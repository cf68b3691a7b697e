import QtQuick
import Sparvel.Look

// A clock that ticks at most `rate` times a second while `running`: when the look's one frame grid
// (Look.frameGrid) enters a new slot of this rate. Every clock hears the same tick, so all they move
// changes in the same frame and no frame is drawn in between. `tick` carries the time in seconds since
// 1 January 2001.
QtObject {
    id: clock

    property bool running: false
    // At most 60 pictures a second, also where frames come faster; 30 where the CPU draws them.
    property int rate: Look.emulatedGraphics ? 30 : 60
    property real slot: -1
    property bool joined: false

    signal tick(real seconds)

    // Listens to the grid exactly while running.
    function follow() {
        if (running === joined) return
        joined = running
        if (joined) Look.frameGrid.join()
        else Look.frameGrid.leave()
    }

    readonly property Connections listening: Connections {
        target: clock
        function onRunningChanged() { clock.follow() }
    }
    readonly property Connections ticking: Connections {
        target: clock.running ? Look.frameGrid : null
        function onTick(now) {
            const current = Math.floor(now * clock.rate)
            if (current === clock.slot) return
            clock.slot = current
            clock.tick(now)
        }
    }
    Component.onCompleted: follow()
    Component.onDestruction: if (joined) Look.frameGrid.leave()
}
