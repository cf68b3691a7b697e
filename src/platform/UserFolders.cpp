#include "UserFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "HomeFolder.h"
#include "Path.h"
#include "UnicodeText.h"

namespace sparvel {
namespace {

std::optional<std::string> realFolder(const std::string& path) {
    std::optional<std::string> real = resolvedPath(path);
    struct stat status {};
    if (!real || ::stat(real->c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    return real;
}

// True when `folder` is `home` or lies above it: treating such a folder as a
// cache or temporary folder would offer the user's own files for removal.
bool holdsTheHomeFolder(const std::string& folder) {
    if (folder == "/") return true;
    const std::optional<std::string> home = realFolder(homeDirectory());
    if (!home) return false;
    return text::equal(*home, folder) || text::hasPrefix(*home, folder + "/");
}

bool isPrivateToTheUser(const std::string& folder) {
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool isSharedTemporaryFolder(const std::string& folder) { return folder == "/tmp" || folder == "/var/tmp"; }

}  // namespace

std::optional<std::string> resolveUserCacheFolder() {
    const char* configured = std::getenv("XDG_CACHE_HOME");
    const std::string path = configured && isAbsolute(configured) ? std::string(configured) : homeDirectory() + "/.cache";
    std::optional<std::string> folder = realFolder(path);
    if (!folder || holdsTheHomeFolder(*folder)) return std::nullopt;
    return folder;
}

std::optional<std::string> resolveUserTemporaryFolder() {
    const char* configured = std::getenv("TMPDIR");
    if (!configured || !isAbsolute(configured)) return std::nullopt;
    std::optional<std::string> folder = realFolder(configured);
    if (!folder || isSharedTemporaryFolder(*folder) || !isPrivateToTheUser(*folder) || holdsTheHomeFolder(*folder))
        return std::nullopt;
    return folder;
}

}  // namespace sparvel
