#pragma once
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
// through links.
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

// Every existing, usable trash directory (each a real folder holding files/
// and info/): the home trash first, then the top-directory trashes of the
// file systems listed in /proc/self/mounts, each once. Creates nothing.
std::vector<std::string> usableTrashDirectories(const std::string& home);

}  // namespace sparvel
