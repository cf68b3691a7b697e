#include "EntryRules.h"

#include <array>

#include "CloneSizes.h"
#include "Path.h"
#include "Prefetch.h"
#include "ScanRoots.h"
#include "UnicodeText.h"
#include "VersionKey.h"

namespace sparvel {
namespace {

constexpr std::array<std::string_view, 19> packageExtensions = {
    "app",  "bundle", "framework", "photoslibrary", "photolibrary", "aplibrary", "musiclibrary",
    "tvlibrary", "imovielibrary", "fcpbundle", "band", "logicx", "sparsebundle", "vmwarevm",
    "pvm",  "utm",    "pages",     "numbers",       "key",
};

// Disk images and archives, then the Linux installers and archives that stand
// where a disk image or package stands elsewhere (a ".tar.xz" counts by its
// last extension).
constexpr std::array<std::string_view, 19> installerExtensions = {
    "dmg", "pkg",     "iso",     "zip",        "7z",   "rar", "tar", "gz",  "xip", "deb",
    "rpm", "appimage", "flatpak", "flatpakref", "snap", "xz",  "bz2", "zst", "tgz",
};

bool isASCII(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringASCIICase(std::string_view text, std::string_view lowercase) {
    if (text.size() != lowercase.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (asciiLower(text[i]) != lowercase[i]) return false;
    return true;
}

template <size_t N>
bool lowercasedExtensionIn(std::string_view path, const std::array<std::string_view, N>& extensions) {
    const std::string_view extension = pathExtension(path);
    if (extension.empty()) return false;
    if (isASCII(extension)) {
        for (std::string_view candidate : extensions)
            if (equalsIgnoringASCIICase(extension, candidate)) return true;
        return false;
    }
    // Full Unicode lowercasing: a few non-ASCII letters (the Kelvin sign, for
    // one) lowercase to ASCII and must still match.
    const std::string lower = text::lowercased(extension);
    for (std::string_view candidate : extensions)
        if (lower == candidate) return true;
    return false;
}

bool isSystemRoot(const WalkRoot& root) { return !root.chosen && root.root.label == systemRootLabel; }
bool isDownloadsRoot(const WalkRoot& root) { return !root.chosen && root.root.label == downloadsRootLabel; }

bool groupsCacheFolders(std::optional<Category> category) {
    return category == Category::caches || category == Category::leftovers;
}

bool allowsHardLinks(Category category) { return category == Category::caches || category == Category::trash; }

std::optional<Category> decideLabelledCategory(Category category, double ageInDays) {
    switch (category) {
        case Category::caches:
        case Category::trash:
        case Category::leftovers:
        case Category::mailAttachments: return category;
        case Category::logs:
        case Category::builds: return ageInDays >= logMinimumDays ? std::optional(category) : std::nullopt;
        default: return std::nullopt;
    }
}

void pushFolder(DirectoryEntry& entry, const WalkRoot& root, const WalkItem& item, std::vector<WalkItem>& stack) {
    SharedText cacheFolder;
    if (groupsCacheFolders(root.root.category)) cacheFolder = item.cacheFolder ? item.cacheFolder : entry.url;
    stack.push_back({std::move(entry.url), std::move(cacheFolder)});
}

Candidate poolCandidate(const std::string& url, Category category, Date modified, const FileStamp& stamp) {
    Candidate candidate;
    candidate.url = url;
    candidate.category = category;
    candidate.modified = modified;
    candidate.stamp = stamp;
    return candidate;
}

// The entry's stamp from the status its listing read, or from a fresh lstat
// when the listing read none.
std::optional<FileStamp> stampOf(const std::string& url, const std::optional<EntryStatus>& status,
                                 bool allowHardLinks) {
    return status ? stampFromStatus(*status, allowHardLinks) : fileStamp(url, allowHardLinks);
}

// Adds a large enough file of an unlabelled root to the duplicate pool and,
// when its name has a version key (the decision's), to the version map.
// Returns the stamp it took (none when there was none), so that listing the
// file need not take it again.
std::optional<FileStamp> collectForDeepScan(const std::string& url, const std::optional<EntryStatus>& status,
                                            int64_t size, Date modified, const WalkRoot& root, ScanState& state,
                                            const EntryDecision& decision) {
    std::optional<FileStamp> stamp = stampOf(url, status, false);
    if (!stamp || stamp->device != root.device) return stamp;
    if (size >= duplicateMinimumBytes) {
        state.duplicatePool.push_back(poolCandidate(url, Category::duplicates, modified, *stamp));
        if (state.poolDigests) state.poolDigests->added(url, stamp->logicalSize);
    }
    if (decision.versionKey)
        state.versionMap.add(*decision.versionKey, decision.versionKeyFacts, url, decision.nameStart, modified, *stamp);
    return stamp;
}

// Lists the file under `category` unless it has no stamp, lies on another
// device, or its path or (hard-linked) identity was listed before.
// The path stays in `url` unless it is kept as a string (a candidate kept
// whole, another name of a listed file): the listing it came from is freed
// by the thread that read it, not by the walk.
void listFile(std::string& url, const EntryDecision& decision, const std::optional<EntryStatus>& status,
              Category category, Date modified, std::optional<std::optional<FileStamp>> knownStamp, const WalkRoot& root,
              const WalkItem& item, ScanState& state) {
    const bool hardLinksAllowed = allowsHardLinks(category);
    std::optional<FileStamp> stamp =
        knownStamp && !hardLinksAllowed ? *knownStamp : stampOf(url, status, hardLinksAllowed);
    if (!stamp || stamp->device != root.device) return;
    FoundFiles& files = state.found;
    if (state.listedPaths.contains(url, decision.pathHash, files)) return;
    if (stamp->linkCount >= 2 && !state.listedIdentities.insert({stamp->device, stamp->inode}).second) {
        state.listedPaths.addPath(std::move(url));  // listed, though as another name of a file listed before
        return;
    }

    Candidate candidate;
    candidate.url = std::move(url);
    candidate.category = category;
    candidate.modified = modified;
    candidate.stamp = *stamp;
    if (groupsCacheFolders(category)) candidate.cacheFolder = item.cacheFolder ? item.cacheFolder : root.realFolder;
    readCloneData(candidate);
    files.push_back(std::move(candidate), decision.nameStart);
    // push_back leaves a compact candidate's path where it was.
    url = std::move(candidate.url);  // NOLINT(bugprone-use-after-move)
    state.listedPaths.addCandidate(files.size() - 1, decision.pathHash);
}

}  // namespace

std::string_view pathExtension(std::string_view path) {
    const std::string_view name = lastPathComponent(path);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

bool hasPackageExtension(std::string_view path) { return lowercasedExtensionIn(path, packageExtensions); }
bool hasInstallerExtension(std::string_view path) { return lowercasedExtensionIn(path, installerExtensions); }

bool entersFolder(const DirectoryEntry& entry) {
    return entry.valuesRead && !entry.isSymbolicLink && !entry.isPackage && entry.isDirectory &&
           !hasPackageExtension(entry.url);
}

std::optional<Category> decideCategory(const WalkRoot& root, double ageInDays, int64_t size, std::string_view path) {
    if (isSystemRoot(root)) return ageInDays >= systemMinimumDays ? root.root.category : std::nullopt;
    if (root.root.category) return decideLabelledCategory(*root.root.category, ageInDays);
    if (isDownloadsRoot(root) && ageInDays >= installerMinimumDays && size >= installerMinimumBytes &&
        hasInstallerExtension(path))
        return Category::installers;
    if (ageInDays >= oldMinimumDays && size >= oldMinimumBytes) return Category::old;
    if (size >= largeMinimumBytes) return Category::large;
    return std::nullopt;
}

namespace {

// Whether the walk looks at this entry as a file: a regular file whose values,
// size and date were read, not a link or package.
bool isListableFile(const DirectoryEntry& entry) {
    return entry.valuesRead && !entry.isSymbolicLink && !entry.isPackage && !entry.isDirectory &&
           entry.isRegularFile && entry.fileSize && entry.modified;
}

EntryDecision decisionTo(EntryDecision::Action action) {
    EntryDecision decision;
    decision.action = action;
    return decision;
}

// The decision for one entry, or none when the walk passes over it.
std::optional<EntryDecision> decide(const DirectoryEntry& entry, const EntryContext& context) {
    using Action = EntryDecision::Action;
    if (!entry.valuesRead) return decisionTo(Action::recordDenied);
    if (entersFolder(entry)) return decisionTo(Action::enterFolder);
    if (!isListableFile(entry)) return std::nullopt;
    const WalkRoot& root = context.root;
    const int64_t size = *entry.fileSize;
    EntryDecision decision = decisionTo(Action::takeFile);
    decision.nameStart = static_cast<uint32_t>(splitAtLastSlash(entry.url).first.size());
    decision.category = decideCategory(root, ageInDays(context.now, *entry.modified), size, entry.url);
    if (decision.category) decision.pathHash = ListedPaths::hashOf(entry.url);
    decision.collectForDeepScan = context.deepScan && !root.root.category && size >= deepScanMinimumBytes;
    if (decision.collectForDeepScan) decision.versionKey = versionKey(entry.url);
    if (decision.versionKey) decision.versionKeyFacts = VersionMap::keyFacts(*decision.versionKey, entry.url);
    if (!decision.category && !decision.collectForDeepScan) return std::nullopt;
    return decision;
}

}  // namespace

void decideEntries(DirectoryRead& listing, const EntryContext& context) {
    std::vector<DirectoryEntry>& entries = listing.entries;
    listing.decisions.clear();
    listing.decisions.reserve(entries.size());
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::optional<EntryDecision> decision = decide(entries[i], context);
        if (!decision) continue;
        listing.decisions.push_back(std::move(*decision));
        if (kept != i) entries[kept] = std::move(entries[i]);
        ++kept;
    }
    entries.resize(kept);
    // Held until the walk comes to it, often long after: without the room
    // of the entries that had no effect.
    entries.shrink_to_fit();
    listing.decisions.shrink_to_fit();
}

void handleEntry(DirectoryEntry& entry, const EntryDecision& decision, const WalkRoot& root, const WalkItem& item,
                 ScanState& state, std::vector<WalkItem>& stack) {
    switch (decision.action) {
        case EntryDecision::Action::recordDenied: state.result.recordDenied(entry.url); return;
        case EntryDecision::Action::enterFolder: pushFolder(entry, root, item, stack); return;
        case EntryDecision::Action::takeFile: break;
    }
    const Date modified = *entry.modified;
    std::optional<std::optional<FileStamp>> deepStamp;
    if (decision.collectForDeepScan)
        deepStamp = collectForDeepScan(entry.url, entry.status, *entry.fileSize, modified, root, state, decision);
    if (decision.category)
        listFile(entry.url, decision, entry.status, *decision.category, modified, deepStamp, root, item,
                 state);
}

void prefetchEntryLines(const DirectoryEntry& entry, const EntryDecision& decision) {
    prefetchLines(entry);
    prefetchLines(decision);
}

void prefetchEntry(const DirectoryEntry& entry, const EntryDecision& decision, const ScanState& state) {
    if (decision.action != EntryDecision::Action::takeFile) return;
    // The path and the version key were written on the reader's core; every
    // file kept reads its path.
    prefetchLine(entry.url.data());
    if (entry.url.size() > 64) prefetchLine(entry.url.data() + 64);
    if (decision.versionKey) {
        if (decision.versionKeyFacts.nameBase == 0) prefetchLine(decision.versionKey->data());  // written out whole
        state.versionMap.prefetch(decision.versionKeyFacts.hash);
    }
    if (decision.category) state.listedPaths.prefetch(decision.pathHash);
}

}  // namespace sparvel
