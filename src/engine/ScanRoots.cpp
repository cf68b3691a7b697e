/*
 * Decides which folders a scan walks, in what order and under which label, and examines each
 * before the walk enters it. scanRoots joins the lists built by the helpers: baseList combines the
 * standard folders, the extra home folders and the fixed library folders, while container and
 * system caches are added behind it. A listing that yields no contents adds no roots instead of
 * failing the scan. The root check is a separate step: checkRootInTime runs checkRoot, or the
 * check a test has set, on the pool and returns its outcome with the way the wait ended.
 */
#include "ScanRoots.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "DirectoryListing.h"
#include "HomeFolder.h"
#include "Leftovers.h"
#include "Path.h"
#include "TestSeam.h"
#include "UnicodeText.h"
#include "UserFolders.h"

namespace sparvel {
namespace {

// Entries 1 to 6 of the base list, each with the key of its folder in
// `user-dirs.dirs`; the deep scan's extra folders follow them.
struct StandardRole {
    std::string_view label;
    std::string_view userDirectoryKey;
};
// The order here is the order in which the standard folders are walked. Each label also bars a
// home folder of that name from the extra folders, so a new row changes both lists.
constexpr std::array<StandardRole, 6> standardRoles = {{
    {"Downloads", "XDG_DOWNLOAD_DIR"},
    {"Desktop", "XDG_DESKTOP_DIR"},
    {"Documents", "XDG_DOCUMENTS_DIR"},
    {"Movies", "XDG_VIDEOS_DIR"},
    {"Music", "XDG_MUSIC_DIR"},
    {"Pictures", "XDG_PICTURES_DIR"},
}};
constexpr std::string_view moviesLabel = "Movies";
constexpr std::string_view videosName = "Videos";
constexpr std::string_view cachesLabel = "Library/Caches";
constexpr std::string_view logsLabel = "Library/Logs";
constexpr std::string_view mailDownloadsLabel = "Library/Containers/com.apple.mail/Data/Library/Mail Downloads";
constexpr std::string_view derivedDataLabel = "Library/Developer/Xcode/DerivedData";
constexpr std::string_view containersFolder = "Library/Containers";
constexpr std::string_view containerCachesPath = "Data/Library/Caches";
constexpr std::string_view containersLabel = "Containers";

// No folder named like one of the first eight labels (nor "Library" or
// "Applications") is taken as an extra folder: rules and progress know a root
// by its label. Nor is a standard folder under another name, so that none is
// walked twice.
bool isExcludedExtraFolder(const DirectoryEntry& entry, const std::vector<StandardFolder>& standard) {
    // A view into entry.url, valid only while the entry is neither moved nor changed.
    const std::string_view name = lastPathComponent(entry.url);
    if (name == "Library" || name == "Applications" || name == cachesLabel || name == logsLabel) return true;
    const auto namedAs = [&](const StandardRole& role) { return name == role.label; };
    const auto rootedAt = [&](const StandardFolder& folder) { return text::equal(folder.url, entry.url); };
    return std::any_of(standardRoles.begin(), standardRoles.end(), namedAs) ||
           std::any_of(standard.begin(), standard.end(), rootedAt);
}

// Does not follow a link, so a dangling link counts as existing. Every lstat failure counts as
// absent, not only a missing file.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The folder a standard label is rooted at when `user-dirs.dirs` names none.
std::string folderOfItsOwnName(const std::string& home, std::string_view label) {
    // "Videos" stands in for "Movies" only when "Movies" is absent and "Videos" is there; with
    // both or neither, the path stays home/Movies.
    std::string folder = appendingPathComponent(home, label);
    if (label != moviesLabel) return folder;
    std::string videos = appendingPathComponent(home, videosName);
    return !exists(folder) && exists(videos) ? videos : folder;
}

// Builds the paths from the labels alone and never tests whether they exist, so it can serve as
// the fallback when the file system does not answer. "Movies" is therefore not turned into
// "Videos" here.
std::vector<StandardFolder> foldersOfTheirOwnNames(const std::string& home) {
    std::vector<StandardFolder> folders;
    for (const StandardRole& role : standardRoles)
        folders.push_back({std::string(role.label), appendingPathComponent(home, role.label)});
    return folders;
}

// Found on the pool, so that a hung home folder costs one time-out here as
// at its roots.
std::vector<StandardFolder> timedStandardFolders(const ScanOptions& options) {
    // The job holds its own copy of the home path, so a lookup still hanging after the time-out
    // does not refer to the caller's options. Only the value is passed on: callers cannot tell the
    // fallback from a real answer.
    return runTimed([home = options.home] { return standardFolders(home); }, foldersOfTheirOwnNames(options.home),
                    options.timeout, options.cancel)
        .value;
}

// Listed entries sorted by path ascending (stable, Unicode text order).
std::vector<DirectoryEntry> sortedByPath(std::vector<DirectoryEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DirectoryEntry& a, const DirectoryEntry& b) { return text::less(a.url, b.url); });
    return entries;
}

// The other plain folders of the home folder, in the order they are inserted
// after "Pictures": each lands in front of the one before it.
std::vector<std::string> extraHomeFolders(const ScanOptions& options, const std::vector<StandardFolder>& standard) {
    std::vector<std::string> names;
    DirectoryRead read = listDirectory(options.home, isDirectoryKey, options.timeout, options.cancel);
    // A refused, timed-out, stalled or cancelled listing leaves the deep scan with its standard
    // folders only.
    if (read.kind != DirectoryRead::Kind::contents) return names;
    for (const DirectoryEntry& entry : sortedByPath(std::move(read.entries))) {
        if (isExcludedExtraFolder(entry, standard)) continue;
        if (!entry.valuesRead || !entry.isDirectory) continue;
        names.emplace_back(lastPathComponent(entry.url));
    }
    // Sorted folders "Art", "Books" and "Code" are returned as "Code", "Books", "Art".
    std::reverse(names.begin(), names.end());
    return names;
}

// The trash label is not a path below the home folder, so its folder is looked up separately;
// other labels are paths relative to home.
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
        // Built before entry.url is moved into the root below. An entry "Library/Containers/abc"
        // gives the root "Library/Containers/abc/Data/Library/Caches" with the container folder as
        // its cacheFolder. Whether that root exists is left to checkRoot.
        std::string url = appendingPathComponent(entry.url, containerCachesPath);
        roots.push_back({std::move(url), std::string(containersLabel), Category::caches, std::move(entry.url)});
    }
    return roots;
}

std::vector<ScanRoot> systemCacheRoots(const ScanOptions& options) {
    std::vector<ScanRoot> roots;
    for (const auto& [url, groupsBySubfolder] : options.systemRoots) {
        // With the flag false, the root itself is the cacheFolder for everything below it; with
        // the flag true, it stays empty.
        std::optional<std::string> cacheFolder;
        if (!groupsBySubfolder) cacheFolder = url;
        roots.push_back({url, std::string(systemRootLabel), Category::caches, std::move(cacheFolder)});
    }
    return roots;
}

// The label is the folder's last component, so a chosen "/data/Downloads" carries the same label
// as the standard root "Downloads". It gets no category.
ScanRoot chosenFolderRoot(const std::string& folder) {
    return {folder, std::string(lastPathComponent(folder)), std::nullopt, std::nullopt};
}

}  // namespace

std::vector<StandardFolder> standardFolders(const std::string& home) {
    const std::map<std::string, std::string> named = userDirectories(home);
    std::vector<StandardFolder> folders;
    // The label stays the same whatever the folder is called: with home "/home/u", a music line
    // naming "/home/u/Musik" gives "Music" at that path, while one naming "/home/u" or "/home"
    // gives no entry.
    for (const StandardRole& role : standardRoles) {
        const auto line = named.find(std::string(role.userDirectoryKey));
        if (line == named.end())
            folders.push_back({std::string(role.label), folderOfItsOwnName(home, role.label)});
        // A folder at or above the home would walk the whole home, or more, under one label.
        else if (!isAtOrAbove(line->second, home))
            folders.push_back({std::string(role.label), line->second});
    }
    return folders;
}

std::vector<BaseEntry> baseList(const ScanOptions& options) {
    std::vector<BaseEntry> entries;
    const auto labelled = [&](std::string_view label, std::optional<Category> category) {
        entries.push_back({std::string(label), category, rootURL(options, label)});
    };
    // Kept for the extra folders too, which must be compared with the same paths that were just
    // added.
    const std::vector<StandardFolder> standard = timedStandardFolders(options);
    for (const StandardFolder& folder : standard) entries.push_back({folder.label, std::nullopt, folder.url});
    if (options.deepScan)
        for (const std::string& name : extraHomeFolders(options, standard)) labelled(name, std::nullopt);
    labelled(cachesLabel, Category::caches);
    labelled(logsLabel, Category::logs);
    if (options.deepScan) labelled(mailDownloadsLabel, Category::mailAttachments);
    if (options.includeXcode) labelled(derivedDataLabel, Category::builds);
    labelled(trashRootLabel, Category::trash);
    return entries;
}

std::vector<ScanRoot> scanRoots(const ScanOptions& options) {
    // A chosen folder replaces every other root, so nothing else is listed.
    if (options.folder) return {chosenFolderRoot(*options.folder)};

    std::vector<ScanRoot> roots;
    if (options.deepScan && options.isInstalled)
        roots = leftoverRoots(options.home, options.timeout, options.isInstalled, options.cancel);
    for (BaseEntry& entry : baseList(options)) {
        // Entries without a category are the standard and extra folders. Container and system
        // roots need no such test, as they all carry the caches category.
        if (options.maintenanceOnly && !entry.category) continue;
        roots.push_back({std::move(entry.url), std::move(entry.label), entry.category, std::nullopt});
    }
    for (ScanRoot& root : containerCacheRoots(options)) roots.push_back(std::move(root));
    for (ScanRoot& root : systemCacheRoots(options)) roots.push_back(std::move(root));
    return roots;
}

namespace {

// The check the pool runs; tests swap it.
TestSeam<RootChecker>& rootCheckSeam() {
    // Never deleted, so a pool thread still running at exit does not meet a destroyed seam.
    static auto* seam = new TestSeam<RootChecker>(checkRoot);
    return *seam;
}

// The shared pointer keeps a check alive while it runs, even if a test replaces it meanwhile.
std::shared_ptr<const RootChecker> currentRootCheck() { return rootCheckSeam().current(); }

}  // namespace

TimedRootCheck checkRootInTime(const std::string& rootURL, std::chrono::nanoseconds timeout,
                               const CancellationFlag* cancel) {
    // Used when the check gives no answer. The outcome is set because a default RootCheck says
    // missing, which would pass for a folder that is simply not there.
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
    // Set in advance, so each early return below means skipped; only passing every test changes it
    // to walk.
    check.outcome = RootCheck::Outcome::skipped;
    // lstat describes a link itself, so a root that is a link fails here even when it points to a
    // folder.
    if ((info.st_mode & S_IFMT) != S_IFDIR) return check;
    const std::optional<std::string> realRoot = resolvedPath(rootURL);
    if (!realRoot) return check;
    // Links above the root are accepted, links at the root are not. If "/home/u" leads to
    // "/data/u", the root "/home/u/Docs" is expected at "/data/u/Docs" and walked under that path.
    // Had "Docs" become a link to "/srv" since the lstat, the resolved path would differ and the
    // root would be skipped.
    const std::optional<std::string> realParent = resolvedPath(parentPath(rootURL));
    if (!realParent) return check;
    const std::string_view name = lastPathComponent(rootURL);
    // For the root "/" there is no component to append, so the resolved parent itself is the
    // expected path.
    const std::string expected = name == "/" ? *realParent : appendingPathComponent(*realParent, name);
    if (!text::equal(expected, *realRoot)) return check;
    check.outcome = RootCheck::Outcome::walk;
    check.realURL = *realRoot;
    check.device = static_cast<int64_t>(info.st_dev);
    return check;
}

}  // namespace sparvel
