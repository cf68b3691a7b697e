#include "Candidate.h"

#include <algorithm>

namespace sparvel {

std::string Candidate::id() const {
    switch (category) {
        case Category::duplicates: return "dup:" + url;
        case Category::versions: return "ver:" + url;
        default: return url;
    }
}

int64_t Candidate::effectiveBytes() const {
    return privateBytes ? std::min(stamp.allocated, *privateBytes) : stamp.allocated;
}

int64_t Candidate::sharedBytes() const { return std::max<int64_t>(0, stamp.allocated - effectiveBytes()); }

}  // namespace sparvel
