#include "ByteCount.h"

#include <cmath>
#include <cstdio>

namespace sparvel {
namespace {

std::string trimmedNumber(double value, int fractionDigits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", fractionDigits, value);
    std::string text(buffer);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace

std::string formatByteCount(int64_t bytes) {
    if (bytes == 0) return "Zero KB";
    const std::string sign = bytes < 0 ? "-" : "";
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
        const double rounded = std::round(value * scale) / scale;
        // 999,999 bytes round to 1,000 KB, which reads as "1 MB".
        if (rounded >= 1000.0 && index + 1 < std::size(units)) {
            value /= 1000.0;
            ++index;
            continue;
        }
        return sign + trimmedNumber(rounded, unit.fractionDigits) + " " + unit.name;
    }
}

}  // namespace sparvel
