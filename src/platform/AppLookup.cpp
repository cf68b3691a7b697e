/*
 * Finds an application's desktop entry by its identifier and reads the display name from it. The
 * lookup tries the user's application folder, then the system ones, and stops at the first regular
 * file of the right name; the start of that file is then parsed line by line. Nothing is cached,
 * so each lookup reads the environment and the file system again.
 */
#include "AppLookup.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "HomeFolder.h"
#include "Path.h"

namespace sparvel {
namespace {

constexpr std::string_view entrySuffix = ".desktop";
// Bounds the memory and time one entry can cost; a name that lies beyond the first 1,048,576 bytes
// is not found.
constexpr std::streamsize longestEntryRead = 1 << 20;

// $XDG_DATA_DIRS split at ":", relative and empty parts left out.
std::vector<std::string> systemDataFolders() {
    const char* configured = std::getenv("XDG_DATA_DIRS");
    // A variable that is set but empty counts as unset.
    std::string_view list = configured && *configured ? configured : "/usr/local/share:/usr/share";
    std::vector<std::string> folders;
    while (!list.empty()) {
        // For "/a::b:/c" the parts are "/a", "", "b" and "/c", of which "/a" and "/c" are kept.
        // Without a further colon the part is the whole rest, and the loop ends.
        const size_t colon = list.find(':');
        const std::string_view part = list.substr(0, colon);
        if (isAbsolute(part)) folders.emplace_back(part);
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return folders;
}

std::vector<std::string> applicationFolders() {
    // The user's own folder goes first, so an entry there wins over a system entry of the same
    // name.
    std::vector<std::string> folders{dataHome(homeDirectory()) + "/applications"};
    for (const auto& data : systemDataFolders()) folders.push_back(data + "/applications");
    return folders;
}

// The identifier becomes a file name: a slash would make it point into another folder, and a null
// character would cut the path short at c_str().
bool isUsableIdentifier(const std::string& identifier) {
    return !identifier.empty() && identifier.find('/') == std::string::npos &&
           identifier.find('\0') == std::string::npos;
}

bool isRegularFile(const std::string& path) {
    struct stat status {};
    // stat follows symbolic links, so a link to a regular file counts; a path that cannot be
    // examined does not.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::string> readStart(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string contents(static_cast<size_t>(longestEntryRead), '\0');
    file.read(contents.data(), longestEntryRead);
    // A file shorter than the limit puts the stream in a failed state, yet gcount still tells how
    // many bytes arrived. An empty file gives an empty string, not none.
    contents.resize(static_cast<size_t>(file.gcount()));
    return contents;
}

// Also drops a carriage return at the end, so files with Windows line ends parse alike. The result
// is a view into the caller's text.
std::string_view trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Resolves the escapes of a string value: \s \n \t \r and \\.
std::string unescaped(std::string_view value) {
    std::string result;
    result.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the value stands for itself, and an unknown escape keeps both
        // characters: A\sB\q becomes "A B\q".
        if (value[i] != '\\' || i + 1 == value.size()) {
            result.push_back(value[i]);
            continue;
        }
        switch (const char next = value[++i]) {
            case 's': result.push_back(' '); break;
            case 'n': result.push_back('\n'); break;
            case 't': result.push_back('\t'); break;
            case 'r': result.push_back('\r'); break;
            case '\\': result.push_back('\\'); break;
            default: result.push_back('\\'); result.push_back(next); break;
        }
    }
    return result;
}

}  // namespace

std::optional<std::string> desktopEntryPath(const std::string& identifier) {
    if (!isUsableIdentifier(identifier)) return std::nullopt;
    const std::string fileName = identifier + std::string(entrySuffix);
    for (const auto& folder : applicationFolders()) {
        std::string path = folder + "/" + fileName;
        if (isRegularFile(path)) return path;
    }
    return std::nullopt;
}

std::optional<std::string> desktopEntryName(std::string_view contents) {
    bool inEntryGroup = false;
    while (!contents.empty()) {
        const size_t end = contents.find('\n');
        const std::string_view line = trimmed(contents.substr(0, end));
        // A last line without a newline uses up the rest, which ends the loop.
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Any other header leaves the group, so the names of an entry's additional actions are
            // not taken for the application's.
            inEntryGroup = line == "[Desktop Entry]";
            continue;
        }
        const size_t equals = line.find('=');
        // The key must match exactly, so a translated one such as Name[de] is passed over.
        if (!inEntryGroup || equals == std::string_view::npos || trimmed(line.substr(0, equals)) != "Name") continue;
        std::string name = unescaped(trimmed(line.substr(equals + 1)));
        // The first Name in the group decides; when it is empty, no later one is tried.
        if (name.empty()) return std::nullopt;
        return name;
    }
    return std::nullopt;
}

std::optional<std::string> applicationName(const std::string& identifier) {
    const std::optional<std::string> path = desktopEntryPath(identifier);
    if (!path) return std::nullopt;
    if (const auto contents = readStart(*path))
        if (auto name = desktopEntryName(*contents)) return name;
    // An entry that cannot be read or has no name still proves the application is there, so its
    // identifier stands in; none means that no entry was found.
    return identifier;
}

}  // namespace sparvel
