#pragma once
#include <optional>
#include <string>

namespace sparvel {

// The user's cache folder: $XDG_CACHE_HOME when set and absolute, else
// homeDirectory()/.cache, with every link resolved. None when it is missing,
// not a folder, or the root or home folder itself (or one above it).
// Reads the environment on every call; callers keep the result.
std::optional<std::string> resolveUserCacheFolder();

// The user's own temporary folder: $TMPDIR (absolute) with every link
// resolved, only when it is a folder owned by the user that group and others
// cannot write. None otherwise: unset, missing, shared (/tmp, /var/tmp), or
// the root or home folder itself (or one above it). Reads the environment on
// every call; callers keep the result.
std::optional<std::string> resolveUserTemporaryFolder();

}  // namespace sparvel
