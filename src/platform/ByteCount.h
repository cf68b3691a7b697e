#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace sparvel {

// A byte count as file sizes are shown: decimal units, "Zero KB", "1 byte",
// "N bytes", then KB (no fraction), MB (one digit), GB and up (two digits),
// trailing zeros dropped, with `decimalSeparator` before the fraction
// ("1,5 MB" with ","). The one formatter for every size on screen.
std::string formatByteCount(int64_t bytes, std::string_view decimalSeparator);

// The same with the process's separator: "." until the application sets its
// locale's.
std::string formatByteCount(int64_t bytes);

// Sets the separator of the one-argument form. The application calls it at
// start, from the locale its other numbers and dates follow.
void setByteCountDecimalSeparator(std::string separator);

}  // namespace sparvel
