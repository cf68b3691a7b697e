#pragma once
#include <chrono>

namespace sparvel {

// Tells the processor that the thread is waiting in a loop, so a sibling
// hardware thread gets the core's resources meanwhile; a no-op where the
// processor has no such hint.
inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield" ::: "memory");
#else
    asm volatile("" ::: "memory");
#endif
}

// Watches `done` until it holds or `time` has passed; true when it holds.
// For waits that mostly end within microseconds, sooner than a sleeping
// thread is woken.
template <typename Done>
bool spinUntil(std::chrono::nanoseconds time, Done&& done) {
    const auto until = std::chrono::steady_clock::now() + time;
    for (unsigned round = 0;; ++round) {
        if (done()) return true;
        if ((round & 63) == 63 && std::chrono::steady_clock::now() >= until) return false;
        cpuRelax();
    }
}

}  // namespace sparvel
