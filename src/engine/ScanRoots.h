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

// One of the six standard folders of the base list ("Downloads" to
// "Pictures") and the folder it is rooted at.
struct StandardFolder {
    std::string label;
    std::string url;
    bool operator==(const StandardFolder&) const = default;
};

// The standard folders of `home` in base-list order, each rooted at the
// user's own folder for its role as `user-dirs.dirs` names it, so translated
// names are found ("Movies" is the videos folder). Without a line for one:
// the folder of that name, and for "Movies" "Videos" when only that exists.
// A line that names the home folder itself (or one above it) disables the
// folder: it is left out. Reads the file system.
std::vector<StandardFolder> standardFolders(const std::string& home);

// The labels of the base list in scan order, each with its category and its
// folder. A deep scan lists `options.home` to add its other plain folders
// after "Pictures", leaving out every standard folder. The standard folders
// are found on the listing pool within `options.timeout`; when that fails,
// each is the folder of its own name.
struct BaseEntry {
    std::string label;
    std::optional<Category> category;
    std::string url;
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
