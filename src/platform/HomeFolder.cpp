/*
 * Works out per-user folders and the executable's own folder from the environment, the password
 * database and /proc. Lookups that fail end in a fallback path rather than an error, and the trash
 * paths build on the data folder.
 */
#include "HomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "Path.h"

namespace sparvel {

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && isAbsolute(home)) return home;
    // getpwuid_r puts the strings of `entry` in this buffer, so pw_dir must be copied out before
    // the buffer goes.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && isAbsolute(found->pw_dir))
        return found->pw_dir;
    return "/";
}

std::string dataHome(const std::string& home) {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && isAbsolute(data)) return data;
    return home + "/.local/share";
}

std::string homeTrashDirectory(const std::string& home) { return dataHome(home) + "/Trash"; }

std::string homeTrashFiles(const std::string& home) { return homeTrashDirectory(home) + "/files"; }

std::string executableDirectory() {
    std::vector<char> buffer(4096);
    // readlink adds no terminating zero, so the text ends at `length`.
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return ".";
    // The link's target is absolute, so its parent is too.
    return parentPath(std::string_view(buffer.data(), static_cast<size_t>(length)));
}

}  // namespace sparvel
