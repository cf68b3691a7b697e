#pragma once
#include <chrono>

#include "Descriptor.h"

namespace sparvel {

// A clock that keeps running while the system sleeps (CLOCK_BOOTTIME), for
// elapsed times and waits that count the time a laptop spent asleep.
struct ContinuousClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ContinuousClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept;
};

// A one-shot timer on that clock that becomes readable once `delay` has
// passed; invalid when the system cannot make one.
Descriptor continuousTimer(ContinuousClock::duration delay);

}  // namespace sparvel
