#pragma once
#include <cstdint>
#include <string>

namespace sparvel {

// A byte count as file sizes are shown: decimal units, "Zero KB", "1 byte",
// "N bytes", then KB (no fraction), MB (one digit), GB and up (two digits),
// trailing zeros dropped. The one formatter for every size on screen.
std::string formatByteCount(int64_t bytes);

}  // namespace sparvel
