#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace sparvel::bench {

// What to generate: a synthetic home folder of about `files` files at `home`
// (which must not exist yet, or be an empty folder). Names, sizes, contents
// and ages come from `seed`; ages are counted back from the moment of
// generation, so a scan run soon after sees the same categories.
struct TreeShape {
    std::string home;
    int64_t files = 100000;
    uint64_t seed = 1;
    unsigned threads = 0;  // writers; 0: one per core
    // Files that no search reads get one block and a hole for the rest, not
    // all their blocks: the same names, sizes, dates and folders on a
    // fraction of the disk (their allocated sizes are smaller).
    bool sparse = false;
};

// What was generated.
struct TreeSummary {
    int64_t files = 0;
    int64_t folders = 0;
    int64_t logicalBytes = 0;
    int64_t duplicateSets = 0;       // sets of identical files of 1,000,000 bytes or more
    int64_t duplicateFiles = 0;      // members of those sets
    int64_t nearIdenticalPairs = 0;  // equal size, equal first 64 KiB, different later
    int64_t versionGroups = 0;       // documents whose names differ only by a version suffix
};

// Builds the tree. Returns the summary, or none with `error` set when a
// folder or file could not be written (the partial tree is left in place).
std::optional<TreeSummary> generateTree(const TreeShape& shape, std::string& error);

// The name of the hidden file in the home folder that records the shape of a
// generated tree ("files=N seed=S", then " sparse" for a sparse tree); no
// scan root covers it.
inline constexpr const char* treeManifestName = ".sparvel-bench-tree";

}  // namespace sparvel::bench
