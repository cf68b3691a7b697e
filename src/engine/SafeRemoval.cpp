#include "SafeRemoval.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "Descriptor.h"
#include "HomeFolder.h"
#include "ParallelFor.h"
#include "Path.h"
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
    return fresh && *fresh == candidate.stamp;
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

// Whatever landed in the Trash is the scanned file unless it is provably
// another one: anything else there that can be examined, even a folder or a
// link, is another item and must go back.
bool landedAsScanned(const std::string& trashedPath, const FileIdentity& scanned) {
    if (const auto stamp = fileStamp(trashedPath, true)) return identityOf(*stamp) == scanned;
    struct stat status {};
    if (::lstat(trashedPath.c_str(), &status) != 0) return true;
    return identityOf(status) == scanned;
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
    if (!text::equal(parentPath(path), trashFolder)) return;
    if (const auto info = Trash::infoFileOf(path)) ::unlink(info->c_str());
}

// Removes the folders the deletion left empty, innermost first, never the
// Trash folder itself (it does not begin with the prefix).
void tidyFolders(const std::string& deletedPath, const std::string& trashFolder, const std::string& trashPrefix) {
    for (std::string folder = parentPath(deletedPath); text::hasPrefix(folder, trashPrefix); folder = parentPath(folder)) {
        if (::rmdir(folder.c_str()) != 0) return;
        removeInfoFileOfEntry(folder, trashFolder);
    }
}

}  // namespace

bool trashIfUnchanged(const Candidate& candidate) {
    if (candidate.stamp.linkCount != 1) return false;
    if (!resolvesToItself(parentPath(candidate.url))) return false;
    if (!freshStampMatches(candidate)) return false;
    const FileIdentity scanned = identityOf(candidate.stamp);
    const auto check = [&scanned](const std::string& trashedPath) { return landedAsScanned(trashedPath, scanned); };
    return Trash::moveItem(candidate.url, homeDirectory(), check).has_value();
}

TrashMoveResult moveToTrash(const std::vector<Candidate>& candidates) {
    struct Accumulator {
        std::mutex lock;
        TrashMoveResult result;
    } accumulator;
    parallelFor(candidates.size(), [&](size_t i) {
        const Candidate candidate = candidates[i];
        const bool moved = trashIfUnchanged(candidate);
        std::lock_guard hold(accumulator.lock);
        if (moved)
            accumulator.result.removed.insert(candidate.id());
        else
            accumulator.result.failed.push_back(candidate.url);
    });
    std::lock_guard hold(accumulator.lock);
    return accumulator.result;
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
        tidyFolders(item.url, trash, trashPrefix);
    }
    return result;
}

}  // namespace sparvel
