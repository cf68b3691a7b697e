#pragma once
#include <chrono>

namespace sparvel {

// Watches `done` until it holds or `time` has passed; true when it holds.
// For waits that mostly end within microseconds, sooner than a sleeping
// thread is woken.
template <typename Done>
bool spinUntil(std::chrono::nanoseconds time, Done&& done) {
    const auto until = std::chrono::steady_clock::now() + time;
    for (unsigned round = 0;; ++round) {
        if (done()) return true;
        if ((round & 63) == 63 && std::chrono::steady_clock::now() >= until) return false;
        __builtin_ia32_pause();
    }
}

}  // namespace sparvel
