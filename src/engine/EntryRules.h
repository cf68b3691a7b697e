#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Candidate.h"
#include "Date.h"
#include "DirectoryEntry.h"
#include "FileStamp.h"
#include "ListedPaths.h"
#include "PoolDigests.h"
#include "VersionMap.h"
#include "ScanResult.h"
#include "ScanRoot.h"

namespace sparvel {

// A root that passed its checks and is being walked.
struct WalkRoot {
    WalkRoot(ScanRoot root, std::string realURL, int64_t device, bool chosen)
        : root(std::move(root)), realURL(std::move(realURL)), device(device), chosen(chosen), realFolder(this->realURL) {}

    ScanRoot root;
    std::string realURL;  // resolved, link-free path; candidates lie below it
    int64_t device = 0;   // files on another device are left alone
    bool chosen = false;  // the user's chosen folder: the "Downloads" and "System" label rules do not apply
    SharedText realFolder;  // realURL, once: the group folder of the files right in a root that has none
};

// Everything one scan accumulates across its roots.
struct ScanState {
    ScanResult result;
    FoundFiles found;         // the candidates of the walk; result.files gets them after the walk
    ListedPaths listedPaths;  // indexes `found`
    std::unordered_set<FileIdentity, FileIdentityHash> listedIdentities;
    std::vector<Candidate> duplicatePool;
    std::unique_ptr<PoolDigests> poolDigests;  // deep scan: the pool's digests, begun during the walk
    VersionMap versionMap;
};

// Thresholds of the rules; every comparison is at least.
inline constexpr int64_t deepScanMinimumBytes = 4096;
inline constexpr int64_t duplicateMinimumBytes = 1'000'000;
inline constexpr int64_t installerMinimumBytes = 1'000'000;
inline constexpr int64_t oldMinimumBytes = 1'000'000;
inline constexpr int64_t largeMinimumBytes = 100'000'000;
inline constexpr double systemMinimumDays = 3;
inline constexpr double logMinimumDays = 30;
inline constexpr double installerMinimumDays = 30;
inline constexpr double oldMinimumDays = 180;

// The extension of the last path component as it stands ("" when none).
std::string_view pathExtension(std::string_view path);

// Whether the lowercased extension of `path` names a package folder (never
// entered) or an installer or archive.
bool hasPackageExtension(std::string_view path);
bool hasInstallerExtension(std::string_view path);

// True when the walk enters this entry: a folder whose values were read,
// not a link or package and without a package extension.
bool entersFolder(const DirectoryEntry& entry);

// The category a file of the root gets at this age (days) and size, or none
// when no rule lists it. `path` is only read for its extension.
std::optional<Category> decideCategory(const WalkRoot& root, double ageInDays, int64_t size, std::string_view path);

// Handles one listed entry of `item`'s folder: records a refusal, skips it,
// pushes a folder onto `stack`, or classifies a file into `state`. Takes the
// entry's path out of `entry`. `knownVersionKey`, when given, is the entry's
// version key worked out before (see versionKeysAhead).
void handleEntry(DirectoryEntry& entry, const WalkRoot& root, const WalkItem& item, Date now, bool deepScan,
                 ScanState& state, std::vector<WalkItem>& stack,
                 const std::optional<std::string>* knownVersionKey = nullptr);

// The version keys the deep-scan collection may ask of `entries` (those of
// regular files large enough for it), worked out ahead of the walk, on the
// thread that read them: a key depends on the path alone.
std::vector<std::optional<std::string>> versionKeysAhead(const std::vector<DirectoryEntry>& entries);

}  // namespace sparvel
