/*
 * Reads the boot-time clock and arms timers on that same clock, so a delay measured with one
 * matches a wait on the other, sleep included.
 */
#include "ContinuousClock.h"

#include <sys/timerfd.h>

#include <algorithm>
#include <cstdint>
#include <time.h>

namespace sparvel {

ContinuousClock::time_point ContinuousClock::now() noexcept {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

Descriptor continuousTimer(ContinuousClock::duration delay) {
    Descriptor timer(::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC));
    if (!timer.valid()) return timer;
    // A zero it_value would disarm the timer; the shortest wait is one nanosecond.
    const auto nanoseconds = std::max<int64_t>(1, delay.count());
    itimerspec when{};
    // The kernel rejects a nanosecond part of a full second or more, so 1.5 seconds is split into
    // 1 and 500,000,000.
    when.it_value.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    if (::timerfd_settime(timer.get(), 0, &when, nullptr) != 0) return Descriptor();
    return timer;
}

}  // namespace sparvel
