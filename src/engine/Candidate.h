#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Category.h"
#include "Date.h"
#include "FileStamp.h"

namespace sparvel {

// One file found by a scan. `url` is the file's path under the real
// (link-free) path of the scan root it was found in.
struct Candidate {
    std::string url;
    Category category = Category::large;
    Date modified;
    FileStamp stamp;
    std::optional<std::string> cacheFolder;  // caches and leftovers only
    std::optional<int64_t> privateBytes;
    std::optional<uint64_t> cloneID;
    std::optional<std::string> duplicateKey;  // digest (duplicates) or version key (versions)

    // "dup:" + path for duplicates, "ver:" + path for versions, else the path.
    std::string id() const;
    // What id() puts before the path: "dup:", "ver:" or nothing.
    std::string_view idPrefix() const;
    // The smaller of allocated and privateBytes (allocated when none).
    int64_t effectiveBytes() const;
    // allocated - effectiveBytes, never negative.
    int64_t sharedBytes() const;
};

}  // namespace sparvel
