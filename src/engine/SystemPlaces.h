#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sparvel {

// Per-user cache and temporary folders, resolved once per process (realpath'd).
std::optional<std::string> userCacheDirectory();
std::optional<std::string> userTemporaryDirectory();

// The display name of the application with this bundle identifier, or none.
std::optional<std::string> appName(const std::string& bundleIdentifier);
bool isAppInstalled(const std::string& bundleIdentifier);

// (cache folder, true) then (temporary folder, false), each when present.
std::vector<std::pair<std::string, bool>> extraSystemRoots();

// The display name of a cache or leftover group folder.
std::string cacheFolderName(const std::string& folder);

// Opens the Full Disk Access settings where the desktop has them (nowhere on Linux).
void openFullDiskAccessSettings();

}  // namespace sparvel
