/*
 * Derives a candidate's id and its effective and shared sizes from the stored fields, on each
 * call.
 */
#include "Candidate.h"

#include <algorithm>

namespace sparvel {

std::string_view Candidate::idPrefix() const {
    switch (category) {
        case Category::duplicates: return "dup:";
        case Category::versions: return "ver:";
        default: return {};
    }
}

std::string Candidate::id() const {
    const std::string_view prefix = idPrefix();
    std::string result;
    result.reserve(prefix.size() + url.size());
    result.append(prefix).append(url);
    return result;
}

int64_t Candidate::effectiveBytes() const {
    // With 100 bytes allocated and 30 private, 30 are effective and sharedBytes() gives 70;
    // without privateBytes it gives 0.
    return privateBytes ? std::min(stamp.allocated, *privateBytes) : stamp.allocated;
}

int64_t Candidate::sharedBytes() const { return std::max<int64_t>(0, stamp.allocated - effectiveBytes()); }

}  // namespace sparvel
