#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Category.h"
#include "Date.h"
#include "FileStamp.h"
#include "PackedOptional.h"
#include "SharedText.h"

namespace sparvel {

// One file found by a scan. `url` is the file's path under the real
// (link-free) path of the scan root it was found in. A scan holds hundreds of
// thousands of these: the fields are ordered so none pads, and the texts many
// candidates have in common are shared, not copied.
struct Candidate {
    std::string url;
    FileStamp stamp;
    Date modified;
    SharedText cacheFolder;   // caches and leftovers only; one text per folder
    SharedText duplicateKey;  // digest (duplicates) or version key (versions); one text per group
    PackedOptional<int64_t> privateBytes;  // packed with the category: no padding between them
    PackedOptional<uint64_t> cloneID;
    Category category = Category::large;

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
