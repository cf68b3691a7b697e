/*
 * Turns a signed byte count into short decimal text such as "1.5 MB". The one-argument form copies
 * the process-wide separator under its lock and hands it to the two-argument form, which picks the
 * unit, rounds, and lets trimmedNumber write the digits. The setter replaces that shared
 * separator, so it affects later calls of the one-argument form only.
 */
#include "ByteCount.h"

#include <charconv>
#include <cmath>
#include <mutex>

namespace sparvel {
namespace {

// to_chars writes "." whatever the C library's locale (Qt sets the user's at
// start); the separator shown is the one given.
std::string trimmedNumber(double value, int fractionDigits, std::string_view decimalSeparator) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, fractionDigits);
    std::string text(buffer, written.ptr);
    const size_t point = text.find('.');
    // With no fraction digits there is no point, and stripping zeros would turn "500" into "5".
    if (point == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') {
        text.pop_back();
        return text;
    }
    return text.replace(point, 1, decimalSeparator);
}

struct ProcessSeparator {
    std::mutex lock;
    std::string separator = ".";
};

ProcessSeparator& processSeparator() {
    static auto* shared = new ProcessSeparator();  // never destroyed: sizes may be shown until exit
    return *shared;
}

}  // namespace

std::string formatByteCount(int64_t bytes) {
    ProcessSeparator& shared = processSeparator();
    std::string separator;
    {
        // Copied under the lock, since a view of the shared string could dangle once the setter
        // replaces it.
        const std::lock_guard guard(shared.lock);
        separator = shared.separator;
    }
    return formatByteCount(bytes, separator);
}

void setByteCountDecimalSeparator(std::string separator) {
    ProcessSeparator& shared = processSeparator();
    const std::lock_guard guard(shared.lock);
    shared.separator = std::move(separator);
}

std::string formatByteCount(int64_t bytes, std::string_view decimalSeparator) {
    if (bytes == 0) return "Zero KB";
    const std::string sign = bytes < 0 ? "-" : "";
    // Converted before the sign is dropped, because negating the smallest int64_t would overflow.
    const double magnitude = std::fabs(static_cast<double>(bytes));
    if (magnitude < 1000) {
        const auto whole = static_cast<int64_t>(magnitude);
        return sign + std::to_string(whole) + (whole == 1 ? " byte" : " bytes");
    }
    struct Unit {
        const char* name;
        int fractionDigits;
    };
    static constexpr Unit units[] = {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}};
    double value = magnitude / 1000.0;
    size_t index = 0;
    for (;;) {
        const Unit& unit = units[index];
        const double scale = std::pow(10.0, unit.fractionDigits);
        // The unrounded value is what gets divided further, so rounding errors do not add up:
        // 1,234,567,890 goes through 1234567.89 KB and 1234.56789 MB to 1.23456789 GB and shows as
        // "1.23 GB".
        const double rounded = std::round(value * scale) / scale;
        // 999,999 bytes round to 1,000 KB, which reads as "1 MB".
        if (rounded >= 1000.0 && index + 1 < std::size(units)) {
            value /= 1000.0;
            ++index;
            continue;
        }
        return sign + trimmedNumber(rounded, unit.fractionDigits, decimalSeparator) + " " + unit.name;
    }
}

}  // namespace sparvel
