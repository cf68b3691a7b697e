#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "DirectoryListing.h"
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

// The same check run on the listing pool under one slot, so that a hung
// volume at a root costs one time-out like a hung folder: `wait` says whether
// a slot was found and the check answered in `timeout`, or the request on
// `cancel` came first. `check` holds the outcome when `wait` is answered.
struct TimedRootCheck {
    PoolWait wait = PoolWait::stalled;
    RootCheck check;
};
TimedRootCheck checkRootInTime(const std::string& rootURL, std::chrono::nanoseconds timeout,
                               const CancellationFlag* cancel);

// Test seam: replaces the check that `checkRootInTime` runs on the pool (the
// real one when reset with an empty function), for example to hang it.
using RootChecker = std::function<RootCheck(const std::string&)>;
void setRootCheckForTesting(RootChecker check);

}  // namespace sparvel
