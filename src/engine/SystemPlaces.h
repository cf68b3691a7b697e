#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CancellationFlag.h"

namespace sparvel {

// Per-user cache and temporary folders, resolved once per process (realpath'd).
std::optional<std::string> userCacheDirectory();
std::optional<std::string> userTemporaryDirectory();

// The display name of the application with this bundle identifier, or none.
std::optional<std::string> appName(const std::string& bundleIdentifier);
bool isAppInstalled(const std::string& bundleIdentifier);

// (cache folder, true) then (temporary folder, false), each when present.
std::vector<std::pair<std::string, bool>> extraSystemRoots();

// The same, resolved on the listing pool: a folder on a dead volume hangs
// its resolution, so the caller waits at most `timeout` for a slot and for
// the answer, and no longer once `cancel` is set. No roots when it did not
// answer in time; the resolution goes on unread.
std::vector<std::pair<std::string, bool>> extraSystemRoots(std::chrono::nanoseconds timeout,
                                                           const CancellationFlag* cancel);

// The display name of a cache or leftover group folder.
std::string cacheFolderName(const std::string& folder);

// Opens the Full Disk Access settings where the desktop has them (nowhere on Linux).
void openFullDiskAccessSettings();

}  // namespace sparvel
