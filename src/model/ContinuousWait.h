#pragma once
#include <QObject>
#include <chrono>
#include <functional>

namespace sparvel {

// Runs `action` on `context`'s thread once `delay` has passed on the
// continuous clock (one that counts system sleep), without blocking. Nothing
// runs when `context` is destroyed first.
void waitContinuously(QObject* context, std::chrono::nanoseconds delay, std::function<void()> action);

}  // namespace sparvel
