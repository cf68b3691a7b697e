#include "TrashDirectories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <set>
#include <utility>

#include "HomeFolder.h"
#include "Path.h"

namespace sparvel {
namespace {

std::optional<struct stat> statusOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return info;
}

bool isRealFolder(const std::string& path) {
    const auto info = statusOf(path);
    return info && S_ISDIR(info->st_mode);
}

bool isOwnRealFolder(const std::string& path) {
    const auto info = statusOf(path);
    return info && S_ISDIR(info->st_mode) && info->st_uid == ::getuid();
}

// Creates the folder (0700) unless something is already there; true when a
// real folder is there afterwards.
bool ensureFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return isRealFolder(path);
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates the folder and its missing parents (0700). A link to a folder may
// stand anywhere on the way (a linked ~/.local is common); true when a folder
// is there afterwards.
bool ensureFolderAndParents(const std::string& path) {
    if (isFolder(path)) return true;
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !ensureFolderAndParents(path.substr(0, slash))) return false;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return isFolder(path);
}

std::string userIdText() { return std::to_string(::getuid()); }

bool hasFilesAndInfo(const TrashDirectory& trash) { return isRealFolder(trash.files()) && isRealFolder(trash.info()); }

bool ensureFilesAndInfo(const TrashDirectory& trash) {
    return ensureFolder(trash.files()) && ensureFolder(trash.info());
}

// $topdir/.Trash is shared by all users only when it is a real folder with
// the sticky bit, so nobody can remove another user's folder in it.
bool sharedTrashIsSafe(const std::string& topDirectory) {
    const auto info = statusOf(appendingPathComponent(topDirectory, ".Trash"));
    return info && S_ISDIR(info->st_mode) && (info->st_mode & S_ISVTX);
}

// The two top-directory trash locations of the user, in the order they are tried.
std::vector<std::string> topDirectoryTrashCandidates(const std::string& topDirectory) {
    std::vector<std::string> candidates;
    if (sharedTrashIsSafe(topDirectory)) candidates.push_back(appendingPathComponent(topDirectory, ".Trash/" + userIdText()));
    candidates.push_back(appendingPathComponent(topDirectory, ".Trash-" + userIdText()));
    return candidates;
}

// The device of the home trash, or of the nearest folder above it while it is missing.
std::optional<dev_t> homeTrashDevice(const std::string& home) {
    for (std::string folder = homeTrashDirectory(home);; folder = parentPath(folder)) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0) return info.st_dev;
        if (folder == "/" || folder == ".") return std::nullopt;
    }
}

bool isOctalDigit(char c, char highest = '7') { return c >= '0' && c <= highest; }

// Undoes the octal escapes (\040 and the like) of a /proc/self/mounts field.
std::string unescapedMountField(const std::string& field) {
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        const bool escape = field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1], '3') &&
                            isOctalDigit(field[i + 2]) && isOctalDigit(field[i + 3]);
        if (escape) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

std::vector<std::string> mountPoints() {
    std::vector<std::string> points;
    std::ifstream mounts("/proc/self/mounts");
    std::string device, point, rest;
    while (mounts >> device >> point && std::getline(mounts, rest)) points.push_back(unescapedMountField(point));
    return points;
}

}  // namespace

std::optional<TrashDirectory> homeTrash(const std::string& home) {
    TrashDirectory trash{homeTrashDirectory(home), {}};
    if (!ensureFolderAndParents(trash.directory) || !ensureFilesAndInfo(trash)) return std::nullopt;
    return trash;
}

std::optional<TrashDirectory> topDirectoryTrash(const std::string& topDirectory) {
    for (const auto& directory : topDirectoryTrashCandidates(topDirectory)) {
        TrashDirectory trash{directory, topDirectory};
        if (ensureFolder(directory) && isOwnRealFolder(directory) && ensureFilesAndInfo(trash)) return trash;
    }
    return std::nullopt;
}

std::optional<std::string> topDirectoryOf(const std::string& path) {
    const auto item = statusOf(path);
    if (!item || path.empty() || path[0] != '/') return std::nullopt;
    std::string current = parentPath(path);
    const auto first = statusOf(current);
    if (!first || first->st_dev != item->st_dev) return std::nullopt;  // the item is itself a mount point
    while (current != "/") {
        const std::string parent = parentPath(current);
        const auto above = statusOf(parent);
        if (!above || above->st_dev != item->st_dev) break;
        current = parent;
    }
    return current;
}

std::optional<TrashDirectory> trashForItem(const std::string& path, const std::string& home) {
    const auto item = statusOf(path);
    if (!item) return std::nullopt;
    auto onItemsDevice = [&](const std::optional<TrashDirectory>& trash) {
        const auto files = trash ? statusOf(trash->files()) : std::nullopt;
        return files && files->st_dev == item->st_dev;
    };
    // An item on the home trash's file system goes there or nowhere.
    if (homeTrashDevice(home) == item->st_dev) {
        auto ownTrash = homeTrash(home);
        return onItemsDevice(ownTrash) ? ownTrash : std::nullopt;
    }
    const auto top = topDirectoryOf(path);
    if (!top) return std::nullopt;
    if (auto trash = topDirectoryTrash(*top); onItemsDevice(trash)) return trash;
    return std::nullopt;
}

std::vector<std::string> usableTrashDirectories(const std::string& home) {
    std::vector<std::string> directories;
    std::set<std::pair<dev_t, ino_t>> seen;  // a bind mount shows one trash under two paths
    auto add = [&](const std::string& directory, const std::optional<struct stat>& info) {
        if (!info || !S_ISDIR(info->st_mode) || !hasFilesAndInfo(TrashDirectory{directory, {}})) return;
        if (seen.insert({info->st_dev, info->st_ino}).second) directories.push_back(directory);
    };
    const std::string homeTrashFolder = homeTrashDirectory(home);
    struct stat homeInfo {};
    add(homeTrashFolder, ::stat(homeTrashFolder.c_str(), &homeInfo) == 0 ? std::optional(homeInfo) : std::nullopt);
    for (const auto& point : mountPoints())
        for (const auto& directory : topDirectoryTrashCandidates(point))
            if (const auto info = statusOf(directory); info && info->st_uid == ::getuid()) add(directory, info);
    return directories;
}

}  // namespace sparvel
