#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "FoundFiles.h"

namespace sparvel {

// The paths a scan has listed, each once. Nearly every listed path is the
// path of a candidate, so for those the set keeps only the candidate's
// position in the scan's list of files and a hash, not a second copy of the
// path; a path listed without becoming a candidate (another name of a
// hard-linked file already listed) is kept as text. The list given to every
// call is the same one.
class ListedPaths {
public:
    // True when `path` was added before, exactly as these bytes.
    bool contains(std::string_view path, const FoundFiles& files) const;

    // Adds the path of `files[index]`, which `contains` did not find. (A
    // position is kept in 32 bits: far more candidates than memory holds.)
    void addCandidate(size_t index, const FoundFiles& files);

    // Adds a path that has no candidate.
    void addPath(std::string path) { others_.insert(std::move(path)); }

private:
    struct Slot {
        uint32_t hash = 0;   // the path's hash, high bits: most probes end without reading the path
        uint32_t entry = 0;  // position in the files + 1; 0 for an empty slot
    };

    size_t slotOf(uint64_t hash) const { return static_cast<size_t>(hash) & (slots_.size() - 1); }
    void grow(const FoundFiles& files);
    void place(uint64_t hash, uint32_t entry);

    std::vector<Slot> slots_;
    size_t used_ = 0;
    std::unordered_set<std::string> others_;
};

}  // namespace sparvel
