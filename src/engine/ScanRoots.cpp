#include "ScanRoots.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>

#include "DirectoryListing.h"
#include "HomeFolder.h"
#include "Leftovers.h"
#include "Path.h"
#include "TestSeam.h"
#include "UnicodeText.h"

namespace sparvel {
namespace {

// Entries 1 to 6 and 7, 8 of the base list; the deep scan's extra folders go
// between them, and none of these names (nor "Library" or "Applications") is
// taken as an extra folder.
constexpr std::array<std::string_view, 6> homeFolderLabels = {"Downloads", "Desktop", "Documents",
                                                              "Movies",    "Music",   "Pictures"};
constexpr std::string_view cachesLabel = "Library/Caches";
constexpr std::string_view logsLabel = "Library/Logs";
constexpr std::string_view mailDownloadsLabel = "Library/Containers/com.apple.mail/Data/Library/Mail Downloads";
constexpr std::string_view derivedDataLabel = "Library/Developer/Xcode/DerivedData";
constexpr std::string_view containersFolder = "Library/Containers";
constexpr std::string_view containerCachesPath = "Data/Library/Caches";
constexpr std::string_view containersLabel = "Containers";

bool isExcludedExtraFolder(std::string_view name) {
    if (name == "Library" || name == "Applications" || name == cachesLabel || name == logsLabel) return true;
    return std::find(homeFolderLabels.begin(), homeFolderLabels.end(), name) != homeFolderLabels.end();
}

// Listed entries sorted by path ascending (stable, Unicode text order).
std::vector<DirectoryEntry> sortedByPath(std::vector<DirectoryEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DirectoryEntry& a, const DirectoryEntry& b) { return text::less(a.url, b.url); });
    return entries;
}

// The other plain folders of the home folder, in the order they are inserted
// after "Pictures": each lands in front of the one before it.
std::vector<std::string> extraHomeFolders(const ScanOptions& options) {
    std::vector<std::string> names;
    DirectoryRead read = listDirectory(options.home, isDirectoryKey, options.timeout, options.cancel);
    if (read.kind != DirectoryRead::Kind::contents) return names;
    for (const DirectoryEntry& entry : sortedByPath(std::move(read.entries))) {
        const std::string_view name = lastPathComponent(entry.url);
        if (isExcludedExtraFolder(name)) continue;
        if (!entry.valuesRead || !entry.isDirectory) continue;
        names.emplace_back(name);
    }
    std::reverse(names.begin(), names.end());
    return names;
}

std::string rootURL(const ScanOptions& options, std::string_view label) {
    if (label == trashRootLabel) return homeTrashFiles(options.home);
    return appendingPathComponent(options.home, label);
}

std::vector<ScanRoot> containerCacheRoots(const ScanOptions& options) {
    std::vector<ScanRoot> roots;
    DirectoryRead read =
        listDirectory(appendingPathComponent(options.home, containersFolder), isDirectoryKey, options.timeout, options.cancel);
    if (read.kind != DirectoryRead::Kind::contents) return roots;
    for (DirectoryEntry& entry : sortedByPath(std::move(read.entries))) {
        std::string url = appendingPathComponent(entry.url, containerCachesPath);
        roots.push_back({std::move(url), std::string(containersLabel), Category::caches, std::move(entry.url)});
    }
    return roots;
}

std::vector<ScanRoot> systemCacheRoots(const ScanOptions& options) {
    std::vector<ScanRoot> roots;
    for (const auto& [url, groupsBySubfolder] : options.systemRoots) {
        std::optional<std::string> cacheFolder;
        if (!groupsBySubfolder) cacheFolder = url;
        roots.push_back({url, std::string(systemRootLabel), Category::caches, std::move(cacheFolder)});
    }
    return roots;
}

ScanRoot chosenFolderRoot(const std::string& folder) {
    return {folder, std::string(lastPathComponent(folder)), std::nullopt, std::nullopt};
}

}  // namespace

std::vector<BaseEntry> baseList(const ScanOptions& options) {
    std::vector<BaseEntry> entries;
    for (std::string_view label : homeFolderLabels) entries.push_back({std::string(label), std::nullopt});
    if (options.deepScan)
        for (std::string& name : extraHomeFolders(options)) entries.push_back({std::move(name), std::nullopt});
    entries.push_back({std::string(cachesLabel), Category::caches});
    entries.push_back({std::string(logsLabel), Category::logs});
    if (options.deepScan) entries.push_back({std::string(mailDownloadsLabel), Category::mailAttachments});
    if (options.includeXcode) entries.push_back({std::string(derivedDataLabel), Category::builds});
    entries.push_back({std::string(trashRootLabel), Category::trash});
    return entries;
}

std::vector<ScanRoot> scanRoots(const ScanOptions& options) {
    // A chosen folder replaces every other root, so nothing else is listed.
    if (options.folder) return {chosenFolderRoot(*options.folder)};

    std::vector<ScanRoot> roots;
    if (options.deepScan && options.isInstalled)
        roots = leftoverRoots(options.home, options.timeout, options.isInstalled, options.cancel);
    for (BaseEntry& entry : baseList(options)) {
        if (options.maintenanceOnly && !entry.category) continue;
        std::string url = rootURL(options, entry.label);
        roots.push_back({std::move(url), std::move(entry.label), entry.category, std::nullopt});
    }
    for (ScanRoot& root : containerCacheRoots(options)) roots.push_back(std::move(root));
    for (ScanRoot& root : systemCacheRoots(options)) roots.push_back(std::move(root));
    return roots;
}

namespace {

// The check the pool runs; tests swap it.
TestSeam<RootChecker>& rootCheckSeam() {
    static auto* seam = new TestSeam<RootChecker>(checkRoot);
    return *seam;
}

std::shared_ptr<const RootChecker> currentRootCheck() { return rootCheckSeam().current(); }

}  // namespace

TimedRootCheck checkRootInTime(const std::string& rootURL, std::chrono::nanoseconds timeout,
                               const CancellationFlag* cancel) {
    RootCheck refused;
    refused.outcome = RootCheck::Outcome::denied;
    TimedAnswer<RootCheck> answer =
        runTimed([rootURL, check = currentRootCheck()] { return (*check)(rootURL); }, refused, timeout, cancel);
    return {answer.wait, std::move(answer.value)};
}

void setRootCheckForTesting(RootChecker check) { rootCheckSeam().replace(std::move(check)); }

RootCheck checkRoot(const std::string& rootURL) {
    RootCheck check;
    struct stat info {};
    if (::lstat(rootURL.c_str(), &info) != 0) {
        check.outcome = errno == ENOENT ? RootCheck::Outcome::missing : RootCheck::Outcome::denied;
        return check;
    }
    check.outcome = RootCheck::Outcome::skipped;
    if ((info.st_mode & S_IFMT) != S_IFDIR) return check;
    const std::optional<std::string> realRoot = resolvedPath(rootURL);
    if (!realRoot) return check;
    const std::optional<std::string> realParent = resolvedPath(parentPath(rootURL));
    if (!realParent) return check;
    const std::string_view name = lastPathComponent(rootURL);
    const std::string expected = name == "/" ? *realParent : appendingPathComponent(*realParent, name);
    if (!text::equal(expected, *realRoot)) return check;
    check.outcome = RootCheck::Outcome::walk;
    check.realURL = *realRoot;
    check.device = static_cast<int64_t>(info.st_dev);
    return check;
}

}  // namespace sparvel
