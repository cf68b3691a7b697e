#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Candidate.h"

namespace sparvel {

// One cache folder with its files; built only by cacheGroups.
struct CacheGroup {
    std::string folder;
    std::vector<Candidate> files;
    int64_t bytes = 0;  // clone-aware total
    const std::string& id() const { return folder; }
};

}  // namespace sparvel
