import QtQuick
import Sparvel.Look

// A clock that runs with the frames but ticks at most `rate` times a second: when the time enters a
// new slot of a grid every clock of the look shares, so whatever they move changes in the same frames
// and the frames in between are never drawn. `tick` carries the time in seconds since 1 January 2001.
FrameAnimation {
    id: clock

    // At most 60 pictures a second, also where frames come faster; 30 where the CPU draws them.
    property int rate: Look.emulatedGraphics ? 30 : 60
    property real slot: -1

    signal tick(real seconds)

    onTriggered: {
        const now = Look.referenceSeconds()
        const current = Math.floor(now * rate)
        if (current === slot) return
        slot = current
        tick(now)
    }
}
