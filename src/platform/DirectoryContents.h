#pragma once
#include <optional>
#include <string>
#include <vector>

#include "DirectoryEntry.h"

namespace sparvel {

// Reads the folder at `path` in one pass and returns its entries in the order
// the file system gives them, leaving out hidden names (those starting with
// "."). Each entry carries the values `keys` ask for; a status call is made
// only when the keys need more than the entry's type. Returns none when the
// folder cannot be opened or read (no permission, missing, not a folder).
std::optional<std::vector<DirectoryEntry>> directoryContents(const std::string& path, ResourceKeys keys);

// Every name in the folder at `path`, hidden names included ("." and ".."
// left out), in the order the file system gives them; none when the folder
// cannot be opened or read.
std::optional<std::vector<std::string>> directoryNames(const std::string& path);

}  // namespace sparvel
