#include "FrameGrid.h"

#include <algorithm>

#include "Look.h"

namespace sparvel {

FrameGrid::FrameGrid(int rate, QObject* parent) : QObject(parent) {
    // Twice a slot, so the timer's own jitter never skips one.
    timer_.setInterval(std::max(1, 500 / std::max(rate, 1)));
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { emit tick(Look::instance()->referenceSeconds()); });
}

void FrameGrid::join() {
    if (members_++ == 0) timer_.start();
}

void FrameGrid::leave() {
    if (members_ == 0) return;
    if (--members_ == 0) timer_.stop();
}

}  // namespace sparvel
