#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Where the freedesktop.org trashes live: the home trash and the trashes at
// the top directory of other file systems. Each trash directory holds `files/`
// (the trashed items) and `info/` (one NAME.trashinfo per item of files/).
namespace sparvel {

struct TrashDirectory {
    std::string directory;     // holds files/ and info/
    std::string topDirectory;  // Path= is relative to this; empty for the home trash (absolute Path=)

    std::string files() const { return directory + "/files"; }
    std::string info() const { return directory + "/info"; }
};

// The home trash (`homeTrashDirectory(home)`), creating it, files/ and info/
// with mode 0700 when missing. None when a part cannot be made; files/ and
// info/ must be real folders (not links), the folders above may be reached
// through links. When the trash folder itself is a link of the user's own, the
// trash is the folder it leads to, resolved once; a link of another user's is
// refused.
std::optional<TrashDirectory> homeTrash(const std::string& home);

// The trash of the file system whose top directory is `topDirectory`:
// `topDirectory`/.Trash/$uid when .Trash is a real folder (not a link) with
// the sticky bit, else `topDirectory`/.Trash-$uid; the one chosen is created
// (0700) with files/ and info/ when missing and must be a real folder owned by
// the user. None when neither can be used.
std::optional<TrashDirectory> topDirectoryTrash(const std::string& topDirectory);

// The top directory (mount point) of the file system holding `path`: the
// highest folder on the way up from `path` that is on the same device. None
// when `path` cannot be examined. `path` must be absolute.
std::optional<std::string> topDirectoryOf(const std::string& path);

// The trash that can take the item at `path` (absolute, its folders free of
// links) by a rename: the home trash when the item is on the home trash's
// file system, else its file system's top-directory trash. None when no
// trash can take it (an item is never copied across file systems).
std::optional<TrashDirectory> trashForItem(const std::string& path, const std::string& home);

// A usable trash directory found on a mount, with the device and inode that
// tell one reached under two paths (a bind mount) apart from two.
struct FoundTrash {
    std::string directory;
    int64_t device = 0;
    uint64_t inode = 0;
};

// The user's usable top-directory trashes of the file system whose top
// directory is `topDirectory`: each existing real folder owned by the user
// holding real files/ and info/ folders. Creates nothing.
std::vector<FoundTrash> topDirectoryTrashesOf(const std::string& topDirectory);

// How the mounts are looked at for trashes: the top directories, what is
// looked at in each, and how long one may take before it is skipped.
struct MountSurvey {
    std::vector<std::string> topDirectories;
    std::function<std::vector<FoundTrash>(const std::string& topDirectory)> look;
    std::chrono::milliseconds patience{0};
};

// Every mount point of /proc/self/mounts, `topDirectoryTrashesOf`, and a few
// seconds for each.
MountSurvey systemMountSurvey();

// Every existing, usable trash directory (each a real folder holding files/
// and info/): the home trash first (where it leads, when it is a link of the
// user's own, as `homeTrash` takes it), then the trashes that the survey's
// look finds on each top directory, each once. Each top directory is looked
// at in a child process, waiting at most the survey's patience, so that a
// mount that hangs is skipped and the call always returns; the home trash is
// looked at here and never waits for another mount. Creates nothing.
std::vector<std::string> usableTrashDirectories(const std::string& home, const MountSurvey& survey);
std::vector<std::string> usableTrashDirectories(const std::string& home);  // with `systemMountSurvey()`

}  // namespace sparvel
