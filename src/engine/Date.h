#pragma once
#include <chrono>

namespace sparvel {

// A wall-clock date.
using Date = std::chrono::system_clock::time_point;

// The distant past: earlier than any file date.
inline Date distantPast() { return Date::min(); }

// Floating-point age in days of `modified` at `now`; negative for future dates.
inline double ageInDays(Date now, Date modified) {
    return std::chrono::duration<double>(now - modified).count() / 86400.0;
}

}  // namespace sparvel
