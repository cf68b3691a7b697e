#include "TrashDirectories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <fstream>
#include <set>
#include <utility>

#include "BoundedAnswer.h"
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
    const std::string parent = parentPath(path);
    if (parent != "/" && parent != "." && !ensureFolderAndParents(parent)) return false;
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

// The home trash's folder: `homeTrashDirectory(home)` itself or, when that is
// a link of the user's own, the folder it leads to, resolved here once, so
// that filling the trash and emptying it work on one folder. None for a link
// of another user's or one that leads nowhere.
std::optional<std::string> homeTrashFolder(const std::string& home) {
    const std::string directory = homeTrashDirectory(home);
    const auto info = statusOf(directory);
    if (!info || !S_ISLNK(info->st_mode)) return directory;
    if (info->st_uid != ::getuid()) return std::nullopt;
    return resolvedPath(directory);
}

std::optional<FoundTrash> usableHomeTrash(const std::string& home) {
    const auto directory = homeTrashFolder(home);
    struct stat info {};
    if (!directory || ::stat(directory->c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        !hasFilesAndInfo(TrashDirectory{*directory, {}}))
        return std::nullopt;
    return FoundTrash{*directory, static_cast<int64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

void appendNumber(std::string& text, uint64_t number) { text.append(reinterpret_cast<const char*>(&number), sizeof number); }

bool readNumber(std::string_view& text, uint64_t& number) {
    if (text.size() < sizeof number) return false;
    std::memcpy(&number, text.data(), sizeof number);
    text.remove_prefix(sizeof number);
    return true;
}

// The found trashes as bytes, to pass them out of the process that looked.
std::string encoded(const std::vector<FoundTrash>& found) {
    std::string text;
    for (const auto& trash : found) {
        appendNumber(text, static_cast<uint64_t>(trash.device));
        appendNumber(text, trash.inode);
        appendNumber(text, trash.directory.size());
        text += trash.directory;
    }
    return text;
}

std::optional<std::vector<FoundTrash>> decoded(std::string_view text) {
    std::vector<FoundTrash> found;
    while (!text.empty()) {
        uint64_t device = 0, inode = 0, length = 0;
        if (!readNumber(text, device) || !readNumber(text, inode) || !readNumber(text, length) || text.size() < length)
            return std::nullopt;
        found.push_back(FoundTrash{std::string(text.substr(0, length)), static_cast<int64_t>(device), inode});
        text.remove_prefix(length);
    }
    return found;
}

}  // namespace

std::optional<TrashDirectory> homeTrash(const std::string& home) {
    const auto directory = homeTrashFolder(home);
    if (!directory) return std::nullopt;
    TrashDirectory trash{*directory, {}};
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

std::vector<FoundTrash> topDirectoryTrashesOf(const std::string& topDirectory) {
    std::vector<FoundTrash> found;
    for (const auto& directory : topDirectoryTrashCandidates(topDirectory)) {
        const auto info = statusOf(directory);
        if (info && info->st_uid == ::getuid() && S_ISDIR(info->st_mode) && hasFilesAndInfo(TrashDirectory{directory, {}}))
            found.push_back(FoundTrash{directory, static_cast<int64_t>(info->st_dev), static_cast<uint64_t>(info->st_ino)});
    }
    return found;
}

MountSurvey systemMountSurvey() { return MountSurvey{mountPoints(), topDirectoryTrashesOf, std::chrono::seconds(3)}; }

std::vector<std::string> usableTrashDirectories(const std::string& home, const MountSurvey& survey) {
    std::vector<std::string> directories;
    std::set<std::pair<int64_t, uint64_t>> seen;  // a bind mount shows one trash under two paths
    auto add = [&](const FoundTrash& trash) {
        if (seen.insert({trash.device, trash.inode}).second) directories.push_back(trash.directory);
    };
    if (const auto own = usableHomeTrash(home)) add(*own);
    std::set<std::string> looked;
    for (const auto& top : survey.topDirectories) {
        if (!looked.insert(top).second) continue;
        // A mount that does not answer in time is skipped.
        const auto answer = answerWithin(survey.patience, [&] { return encoded(survey.look(top)); });
        const auto found = answer ? decoded(*answer) : std::nullopt;
        if (found)
            for (const auto& trash : *found) add(trash);
    }
    return directories;
}

std::vector<std::string> usableTrashDirectories(const std::string& home) {
    return usableTrashDirectories(home, systemMountSurvey());
}

}  // namespace sparvel
