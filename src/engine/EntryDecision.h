#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Category.h"
#include "VersionKey.h"

namespace sparvel {

// What the entry rules make of one listed entry. It depends only on the entry
// and on facts fixed for the whole root, so the thread that read the listing
// decides it and the walk only records the outcome.
struct EntryDecision {
    enum class Action : uint8_t {
        recordDenied,  // its values could not be read
        enterFolder,   // a folder the walk lists in turn
        takeFile,      // a file listed under `category`, collected for the deep scan, or both
    };
    Action action = Action::recordDenied;
    std::optional<Category> category;       // takeFile: the category it is listed under, if any
    bool collectForDeepScan = false;        // takeFile: large enough, in an unlabelled root of a deep scan
    std::optional<std::string> versionKey;  // only when collected: the version key of its path
    VersionKeyFacts versionKeyFacts;        // only with a version key: VersionMap::keyFacts of it and the path
    uint64_t pathHash = 0;                  // only with a category: ListedPaths::hashOf its path
    uint32_t nameStart = 0;                 // takeFile: where the last component of its path starts
};

}  // namespace sparvel
