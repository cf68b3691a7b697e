/*
 * Finds the user's cache and temporary folders from the environment, and the named folders from
 * the user-dirs file. Both resolvers first turn the candidate into its real path and only then
 * apply their refusal checks, so a link cannot disguise where a folder lies. The user-dirs reader
 * loads the whole file and passes it to the parser, which works on the text alone.
 */
#include "UserFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "HomeFolder.h"
#include "Path.h"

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
    // Home is resolved the same way as `folder`, so real paths are compared: with /home a link to
    // /data/home, /data still counts as lying above /home/me.
    const std::optional<std::string> home = realFolder(homeDirectory());
    return home && isAtOrAbove(folder, *home);
}

bool isPrivateToTheUser(const std::string& folder) {
    struct stat status {};
    // Mode 0755 passes, since 0755 & 0022 is 0, while 0775 fails on the group's write bit.
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Exact names suffice because the caller passes a resolved path; a subfolder such as /tmp/me goes
// on to the ownership check.
bool isSharedTemporaryFolder(const std::string& folder) { return folder == "/tmp" || folder == "/var/tmp"; }

std::string configHome(const std::string& home) {
    const char* configured = std::getenv("XDG_CONFIG_HOME");
    return configured && isAbsolute(configured) ? std::string(configured) : home + "/.config";
}

std::string_view trimmedStart(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    // For blank text `start` is npos, and substr would throw on it.
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// The text between the double quotes that open `value`, escapes undone;
// none without both quotes.
std::optional<std::string> quotedText(std::string_view value) {
    if (value.empty() || value.front() != '"') return std::nullopt;
    std::string text;
    for (size_t i = 1; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"') return text;
        // The character after a backslash is taken literally, so \" does not end the value: "a\"b"
        // gives a"b.
        if (c == '\\' && i + 1 < value.size()) ++i;
        text += value[i];
    }
    return std::nullopt;
}

// "$HOME/name" as `home`/name, "$HOME" as `home`, an absolute path as it
// stands; none for any other form.
std::optional<std::string> folderOf(const std::string& value, const std::string& home) {
    constexpr std::string_view homeVariable = "$HOME";
    const std::string_view text = withoutTrailingSlashes(value);
    // With home /home/me, "$HOME/Music/" loses its last slash, leaves "/Music" as `rest`, then
    // "Music", and gives /home/me/Music.
    if (isAbsolute(text)) return std::string(text);
    if (!text.starts_with(homeVariable)) return std::nullopt;
    std::string_view rest = text.substr(homeVariable.size());
    if (!rest.empty() && rest.front() != '/') return std::nullopt;  // another variable, such as $HOMEPAGE
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    return std::string(withoutTrailingSlashes(appendingPathComponent(home, rest)));
}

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

std::map<std::string, std::string> parseUserDirectories(std::string_view text, const std::string& home) {
    std::map<std::string, std::string> folders;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        const std::string_view content = trimmedStart(line);
        // Splits at the first '=', so a value may contain more of them.
        const size_t equals = content.find('=');
        if (content.empty() || content.front() == '#' || equals == std::string_view::npos) continue;
        std::string_view key = content.substr(0, equals);
        // For a blank key find_last_not_of returns npos, and npos + 1 wraps to 0; the key becomes
        // empty and the line is skipped below.
        key = key.substr(0, key.find_last_not_of(" \t") + 1);
        const std::optional<std::string> value = quotedText(trimmedStart(content.substr(equals + 1)));
        if (key.empty() || !value) continue;
        // A repeated key takes its last usable value; a later line of another form leaves the
        // earlier one in place.
        if (std::optional<std::string> folder = folderOf(*value, home)) folders[std::string(key)] = std::move(*folder);
    }
    return folders;
}

std::map<std::string, std::string> userDirectories(const std::string& home) {
    std::ifstream file(configHome(home) + "/user-dirs.dirs");
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return parseUserDirectories(text.str(), home);
}

}  // namespace sparvel
