#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ScanOptions.h"
#include "ScanRoot.h"

namespace sparvel {

// Label of the home trash root; progress reports it as "Trash".
inline constexpr std::string_view trashRootLabel = ".Trash";
inline constexpr std::string_view systemRootLabel = "System";
inline constexpr std::string_view downloadsRootLabel = "Downloads";

// The labels of the base list in scan order, each with its category. A deep
// scan lists `options.home` to add its other plain folders after "Pictures".
struct BaseEntry {
    std::string label;
    std::optional<Category> category;
};
std::vector<BaseEntry> baseList(const ScanOptions& options);

// Every root of the scan in walk order: leftovers, the base list, container
// caches, system roots; or only the chosen folder when `options.folder` is set.
std::vector<ScanRoot> scanRoots(const ScanOptions& options);

// What the checks before walking a root found.
struct RootCheck {
    enum class Outcome { walk, missing, denied, skipped };
    Outcome outcome = Outcome::missing;
    std::string realURL;  // walk only: the resolved, link-free root path
    int64_t device = 0;   // walk only: st_dev of the root
};

// Refuses a root that is missing (missing), cannot be examined (denied), is
// not a folder or is reached through a link or resolves elsewhere (skipped).
RootCheck checkRoot(const std::string& rootURL);

}  // namespace sparvel
