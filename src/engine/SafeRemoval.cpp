#include "SafeRemoval.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "Descriptor.h"
#include "ItemMarks.h"
#include "ParallelFor.h"
#include "Path.h"
#include "TestSeam.h"
#include "Trash.h"
#include "UnicodeText.h"

namespace sparvel {
namespace {

// True when no component of `folder` is, or has become, a symbolic link.
bool resolvesToItself(const std::string& folder) {
    const std::optional<std::string> resolved = resolvedPath(folder);
    return resolved && text::equal(*resolved, folder);
}

bool freshStampMatches(const Candidate& candidate) {
    const auto fresh = fileStamp(candidate.url, false);
    return fresh && unchangedSince(candidate.stamp, *fresh);
}

FileIdentity identityOf(const FileStamp& stamp) { return {stamp.device, stamp.inode}; }

FileIdentity identityOf(const struct stat& status) {
    return {static_cast<int64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

std::optional<FileIdentity> identityAt(int folder, const std::string& name) {
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return identityOf(status);
}

// True when the marks taken just before the move still describe the scanned file.
bool marksMatchStamp(const ItemMarks& marks, const FileStamp& stamp) {
    return marks.device == stamp.device && marks.inode == stamp.inode && marks.size == stamp.logicalSize &&
           marks.modified.seconds == stamp.modified.seconds && marks.modified.nanoseconds == stamp.modified.nanoseconds;
}

// Whatever landed in the Trash is the scanned file unless it is provably
// another one: anything else there that can be examined, even a folder or a
// link, is another item and must go back. A file with content must match in
// every mark (a re-created file can get the freed inode back); one left
// without a stamp, emptied in place, in identity and birth.
bool landedAsScanned(const std::string& trashedPath, const ItemMarks& scanned) {
    const auto landed = itemMarks(trashedPath);
    if (!landed) return true;
    if (fileStamp(trashedPath, true)) return sameItem(scanned, *landed);
    return sameIdentity(scanned, *landed);
}

std::string detachedName() {
    static std::atomic<uint64_t> counter{0};
    return ".sparvel-removing-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// Unlinks `name` in `folder` only if it is still the file `expected`. The entry
// is first renamed to a private name in the same folder, so the identity test
// and the unlink see the same file even if another one is renamed in between;
// a wrong file is renamed back (never over anything) and kept.
bool unlinkIfStill(int folder, const std::string& name, const FileIdentity& expected) {
    const std::string detached = detachedName();
    if (::renameat2(folder, name.c_str(), folder, detached.c_str(), RENAME_NOREPLACE) != 0) return false;
    if (identityAt(folder, detached) == expected && ::unlinkat(folder, detached.c_str(), 0) == 0) return true;
    ::renameat2(folder, detached.c_str(), folder, name.c_str(), RENAME_NOREPLACE);
    return false;
}

// The checks of one Trash item up to and including its unlink.
bool deleteOneFromTrash(const Candidate& item, const std::string& trashPrefix) {
    if (item.stamp.linkCount != 1 || item.category != Category::trash) return false;
    if (!text::hasPrefix(item.url, trashPrefix)) return false;
    const std::string parent = parentPath(item.url);
    if (!resolvesToItself(parent)) return false;
    if (!freshStampMatches(item)) return false;
    const Descriptor folder = openFolderWithoutLinks(parent);
    if (!folder.valid()) return false;
    const std::string name(lastPathComponent(item.url));
    if (identityAt(folder.get(), name) != identityOf(item.stamp)) return false;
    return unlinkIfStill(folder.get(), name, identityOf(item.stamp));
}

// A direct entry of an XDG trash's files/ folder takes its info file along.
void removeInfoFileOfEntry(const std::string& path, const std::string& trashFolder) {
    if (text::equal(parentPath(path), trashFolder)) Trash::removeInfoFileOf(path);
}

// The names of the folders from the Trash folder down to the deleted item's
// parent, outermost first; empty when the item lies directly in it.
std::vector<std::string> foldersBetween(const std::string& trashFolder, const std::string& deletedPath) {
    std::vector<std::string> names;
    if (deletedPath.compare(0, trashFolder.size() + 1, trashFolder + "/") != 0) return names;
    size_t start = trashFolder.size() + 1;
    for (size_t slash; (slash = deletedPath.find('/', start)) != std::string::npos; start = slash + 1)
        names.push_back(deletedPath.substr(start, slash - start));
    return names;
}

// Removes the folders the deletion left empty, innermost first, never the
// Trash folder itself. The walk goes down from the Trash folder through
// folders opened without following links, then back up by re-opening `..`,
// which must be the folder it came from; each folder is removed relative to
// that descriptor, so a folder swapped for a link never leads out of the Trash.
void tidyFolders(const std::string& deletedPath, const std::string& trashFolder) {
    const auto names = foldersBetween(trashFolder, deletedPath);
    if (names.empty()) return;
    std::vector<FolderIdentity> way;  // the Trash folder and each folder below it but the last
    Descriptor current = openFolderWithoutLinks(trashFolder);
    for (const auto& name : names) {
        const auto identity = current.valid() ? folderIdentityOf(current.get()) : std::nullopt;
        if (!identity) return;
        way.push_back(*identity);
        current = openSubfolder(current.get(), name);
    }
    for (size_t level = names.size(); level-- > 0;) {
        Descriptor parent = current.valid() ? openParentIfStill(current.get(), way[level]) : Descriptor();
        if (!parent.valid() || ::unlinkat(parent.get(), names[level].c_str(), AT_REMOVEDIR) != 0) return;
        if (level == 0) Trash::removeInfoFileOf(trashFolder + "/" + names[0]);
        current = std::move(parent);
    }
}

TestSeam<std::function<void(const std::string&)>>& beforeTidyingHook() {
    static auto* seam = new TestSeam<std::function<void(const std::string&)>>();
    return *seam;
}

}  // namespace

bool trashIfUnchanged(const Candidate& candidate, const std::string& home) {
    if (candidate.stamp.linkCount != 1) return false;
    if (!resolvesToItself(parentPath(candidate.url))) return false;
    if (!freshStampMatches(candidate)) return false;
    // Marks the stamp lacks (the birth time) are taken now, while the file is still the scanned one.
    const auto scanned = itemMarks(candidate.url);
    if (!scanned || !marksMatchStamp(*scanned, candidate.stamp)) return false;
    const auto check = [&scanned](const std::string& trashedPath) { return landedAsScanned(trashedPath, *scanned); };
    return Trash::moveItem(candidate.url, home, check).has_value();
}

TrashMoveResult moveToTrash(const std::vector<Candidate>& candidates, const std::string& home) {
    struct Accumulator {
        std::mutex lock;
        TrashMoveResult result;
    } accumulator;
    parallelFor(candidates.size(), [&](size_t i) {
        const Candidate candidate = candidates[i];
        const bool moved = trashIfUnchanged(candidate, home);
        std::lock_guard hold(accumulator.lock);
        if (moved)
            accumulator.result.removed.insert(candidate.id());
        else
            accumulator.result.failed.push_back(candidate.url);
    });
    std::lock_guard hold(accumulator.lock);
    return accumulator.result;
}

void setBeforeTidyingHookForTesting(std::function<void(const std::string& deletedPath)> hook) {
    beforeTidyingHook().replace(std::move(hook));
}

TrashDeleteResult deleteFromTrash(const std::vector<Candidate>& items, const std::string& trashFolder) {
    TrashDeleteResult result;
    const std::optional<std::string> resolved = resolvedPath(trashFolder);
    if (!resolved) {
        for (const auto& item : items) result.failed.push_back(item.url);
        return result;
    }
    const std::string& trash = *resolved;
    const std::string trashPrefix = trash + "/";
    for (const auto& item : items) {
        if (!deleteOneFromTrash(item, trashPrefix)) {
            result.failed.push_back(item.url);
            continue;
        }
        result.deleted.insert(item.url);
        removeInfoFileOfEntry(item.url, trash);
        beforeTidyingHook().runIfSet(item.url);
        tidyFolders(item.url, trash);
    }
    return result;
}

}  // namespace sparvel
