#pragma once
#include <optional>
#include <string>
#include <vector>

#include "DirectoryEntry.h"

namespace sparvel {

// What reading one folder gave: its entries, or none with the cause.
struct DirectoryContents {
    std::optional<std::vector<DirectoryEntry>> entries;
    int error = 0;  // without entries: the errno of the call that failed (0 when not known)
};

// Reads the folder at `path` in one pass and gives its entries in the order
// the file system gives them, leaving out hidden names (those starting with
// "."). Each entry carries the values `keys` ask for; a status call is made
// only when the keys need more than the entry's type. An entry removed before
// its status call is left out (see listedEntryStatus). No entries, with the
// errno, when the folder cannot be opened or read (no permission, missing,
// not a folder).
DirectoryContents directoryContents(const std::string& path, ResourceKeys keys);

// The entry `name` of the open folder `folder` (whose path is `path`), its
// values read by one status call that does not follow links. None when the
// entry is gone by then: it vanished like any removed file and is not
// unreadable. An entry with `valuesRead` false when its status is refused for
// another cause (a folder that may be listed but not searched).
std::optional<DirectoryEntry> listedEntryStatus(int folder, const std::string& path, const char* name);

// True when a listing failed because its folder is no longer there: it was
// removed (ENOENT), or a folder on its path was replaced by a file (ENOTDIR).
bool folderIsGone(int error);

// Every name in the folder at `path`, hidden names included ("." and ".."
// left out), in the order the file system gives them; none when the folder
// cannot be opened or read.
std::optional<std::vector<std::string>> directoryNames(const std::string& path);

}  // namespace sparvel
