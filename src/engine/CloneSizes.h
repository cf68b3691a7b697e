#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CacheGroup.h"
#include "Candidate.h"

namespace sparvel {

inline constexpr uint32_t privateSizeAttribute = 8;  // bytes the object shares with nothing
inline constexpr uint32_t cloneIDAttribute = 256;    // identifier of the object's data stream

// One extended common attribute of the object at `path` (no final link
// followed); none when the file system does not report it (always on Linux).
std::optional<int64_t> extendedCommonAttribute(const std::string& path, uint32_t attribute);

// Fills privateBytes and, when the private size is below allocated, cloneID.
void readCloneData(Candidate& candidate);

struct SizeEntry {
    int64_t bytes = 0;
    int64_t sharedBytes = 0;
    std::optional<uint64_t> cloneID;
};

// Each entry's own bytes plus, per clone family, the largest shared part once.
int64_t uniqueAllocatedBytes(const std::vector<SizeEntry>& entries);

// Candidates of `category` with a cache folder, grouped by folder, sorted by
// bytes descending then folder path.
std::vector<CacheGroup> cacheGroups(const std::vector<Candidate>& candidates, Category category);

}  // namespace sparvel
