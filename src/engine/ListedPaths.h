#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "FoundFiles.h"
#include "Prefetch.h"

namespace sparvel {

// The paths a scan has listed, each once. Nearly every listed path is the
// path of a candidate, so for those the set keeps only the candidate's
// position in the scan's list of files and a hash, not a second copy of the
// path; a path listed without becoming a candidate (another name of a
// hard-linked file already listed) is kept as text. The list given to every
// call is the same one.
class ListedPaths {
public:
    // The hash the set files `path` under; a caller that both looks a path up
    // and adds it works it out once.
    static uint64_t hashOf(std::string_view path);

    // Asks for the memory that `contains` will read first for a path whose
    // hash is `hash`: a look-up is a jump into a table far larger than the
    // cache, so a caller that knows its next paths fetches ahead.
    void prefetch(uint64_t hash) const {
        if (!slots_.empty()) prefetchLine(&slots_[slotOf(tagOf(hash))]);
    }

    // True when `path` (whose hash is `hash`) was added before, exactly as these bytes.
    bool contains(std::string_view path, uint64_t hash, const FoundFiles& files) const;

    // Adds the path of `files[index]` (whose hash is `hash`), which `contains`
    // did not find. (A position is kept in 32 bits: far more candidates than
    // memory holds.)
    void addCandidate(size_t index, uint64_t hash);

    // Adds a path that has no candidate.
    void addPath(std::string path) { others_.insert(std::move(path)); }

private:
    // A slot's place comes from the tag alone, so the table grows without
    // reading a single path again.
    struct Slot {
        uint32_t tag = 0;    // the path's hash, high bits: most probes end without reading the path
        uint32_t entry = 0;  // position in the files + 1; 0 for an empty slot
    };

    static uint32_t tagOf(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }
    size_t slotOf(uint32_t tag) const { return tag & (slots_.size() - 1); }
    void grow();
    void place(uint32_t tag, uint32_t entry);

    std::vector<Slot> slots_;
    size_t used_ = 0;
    std::unordered_set<std::string> others_;
};

}  // namespace sparvel
