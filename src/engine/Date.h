#pragma once
#include <chrono>

namespace sparvel {

// A wall-clock date.
using Date = std::chrono::system_clock::time_point;

// The distant past: earlier than any file date.
inline Date distantPast() { return Date::min(); }

// Floating-point age in days of `modified` at `now`; negative for future
// dates. Exact to the nanosecond; dates so far apart that their difference
// overflows (a file dated in year 1700, the distant past) fall back to a
// floating-point difference instead of overflowing.
inline double ageInDays(Date now, Date modified) {
    Date::rep difference = 0;
    if (!__builtin_sub_overflow(now.time_since_epoch().count(), modified.time_since_epoch().count(), &difference))
        return std::chrono::duration<double>(Date::duration(difference)).count() / 86400.0;
    using Seconds = std::chrono::duration<double>;
    return (Seconds(now.time_since_epoch()).count() - Seconds(modified.time_since_epoch()).count()) / 86400.0;
}

}  // namespace sparvel
