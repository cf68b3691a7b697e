#pragma once
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace sparvel {

// The one clock behind every time-driven picture of the look (GridClock.qml): while at least one clock
// has joined, it ticks twice per slot of its rate with the time in seconds since 1 January 2001, and
// every clock changes what it moves in the same tick, so their changes land in the same frame. A
// timer drives it, not the frames: a clock that runs with the frames keeps the scene's animation
// going, and a software renderer then drew far more pictures than the grid allows.
class FrameGrid : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read Look.frameGrid")

public:
    // `rate`: the finest grid any clock uses, in slots a second.
    explicit FrameGrid(int rate, QObject* parent = nullptr);

    // A clock starts or stops listening; the grid ticks only while one listens.
    Q_INVOKABLE void join();
    Q_INVOKABLE void leave();

signals:
    void tick(double seconds);

private:
    QTimer timer_;
    int members_ = 0;
};

}  // namespace sparvel
