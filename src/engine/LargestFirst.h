#pragma once
#include <cstdint>
#include <string_view>

#include "UnicodeText.h"

namespace sparvel {

// The one order of what a scan finds and the review shows: more bytes first;
// equal byte counts by id, ascending in Unicode text order.
inline bool largestFirst(int64_t bytes, std::string_view id, int64_t otherBytes, std::string_view otherID) {
    if (bytes != otherBytes) return bytes > otherBytes;
    return text::less(id, otherID);
}

// That order as a comparator for values with `bytes` and `id` members.
struct LargestFirst {
    template <class Value>
    bool operator()(const Value& a, const Value& b) const {
        return largestFirst(a.bytes, a.id, b.bytes, b.id);
    }
};

}  // namespace sparvel
