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
#include "DirectoryListing.h"
#include "FileStamp.h"
#include "ListedPaths.h"
#include "PoolDigests.h"
#include "VersionMap.h"
#include "ScanResult.h"
#include "ScanRoot.h"

namespace sparvel {

// A root that passed its checks and is being walked.
struct WalkRoot {
    WalkRoot(ScanRoot checked, std::string resolvedURL, int64_t rootDevice, bool isChosen)
        : root(std::move(checked)), realURL(std::move(resolvedURL)), device(rootDevice), chosen(isChosen),
          realFolder(realURL) {}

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

// What the walk's fixed facts are while it walks one root: the rules decide
// each entry from these and the entry alone.
struct EntryContext {
    WalkRoot root;
    Date now;
    bool deepScan = false;
};

// Decides each entry of `listing` by the entry rules, on the thread that read
// it (see EntryDecision), and drops the entries the walk would pass over
// without effect: links, packages, folders it does not enter, and files no
// rule lists or collects. The entries kept stay in listing order.
void decideEntries(DirectoryRead& listing, const EntryContext& context);

// Handles one entry that `decideEntries` kept: records a refusal, pushes a
// folder onto `stack`, or lists and collects a file into `state`. May take
// the entry's path out of `entry`.
void handleEntry(DirectoryEntry& entry, const EntryDecision& decision, const WalkRoot& root, const WalkItem& item,
                 ScanState& state, std::vector<WalkItem>& stack);

// Fetches ahead what handling `entry` (decided as `decision`) will read
// first; handling it later costs less waiting for memory.
void prefetchEntry(const DirectoryEntry& entry, const EntryDecision& decision, const ScanState& state);

// Fetches ahead the entry and its decision themselves: written on the
// reader's core, they are what prefetchEntry and handleEntry wait for first.
void prefetchEntryLines(const DirectoryEntry& entry, const EntryDecision& decision);

}  // namespace sparvel
