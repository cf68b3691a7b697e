#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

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

// The folders named in the user's `user-dirs.dirs` ($XDG_CONFIG_HOME when set
// and absolute, else `home`/.config), by key ("XDG_DOWNLOAD_DIR", ...). Each
// value as xdg-user-dirs writes it, in double quotes with backslash escapes:
// "$HOME/name", given here as `home`/name ("$HOME" alone as `home`), or an
// absolute path; trailing slashes dropped. Comments, other lines and values of
// another form are left out; a missing or unreadable file gives none.
std::map<std::string, std::string> userDirectories(const std::string& home);

// The same for the text of such a file.
std::map<std::string, std::string> parseUserDirectories(std::string_view text, const std::string& home);

}  // namespace sparvel
