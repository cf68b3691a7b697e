#include "TrashEmptying.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Descriptor.h"

namespace sparvel::TrashEmptying {
namespace {

Failure failure(const char* action, const std::string& path, int error) {
    return Failure{std::string(action) + " “" + path + "”: " + std::strerror(error) + "."};
}

// The names in the open folder, hidden ones included, "." and ".." left out;
// the errno when it cannot be read to its end. Reading all names before
// deleting any keeps the listing independent of the deletions.
std::variant<std::vector<std::string>, int> namesIn(int folder) {
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return errno;
    DIR* stream = ::fdopendir(copy);  // owns `copy` from here on
    if (!stream) {
        const int error = errno;
        ::close(copy);
        return error;
    }
    std::vector<std::string> names;
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (!entry) {
            error = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(stream);
    if (error != 0) return error;
    return names;
}

std::string childPath(const std::string& folder, const std::string& name) { return folder + "/" + name; }

void keepFirst(std::optional<Failure>& first, std::optional<Failure> next) {
    if (!first && next) first = std::move(next);
}

// A folder of the user's own that the user may not write to (a Go module
// cache, an unpacked read-only archive) is opened up for its owner, through
// its descriptor, so that emptying can delete what it holds.
void makeEmptiable(int folder) {
    struct stat status {};
    if (::fstat(folder, &status) != 0 || status.st_uid != ::geteuid()) return;
    if ((status.st_mode & (S_IWUSR | S_IXUSR)) != (S_IWUSR | S_IXUSR))
        ::fchmod(folder, (status.st_mode & 07777) | S_IRWXU);
}

std::optional<Failure> removeEntry(int parent, const std::string& name, const std::string& path);

// Deletes what the folder `name` holds, then the folder; the folder is opened
// without following links, so a link swapped in for it is never entered.
std::optional<Failure> removeFolder(int parent, const std::string& name, const std::string& path) {
    const Descriptor folder = openSubfolder(parent, name);
    if (!folder.valid()) return failure("Couldn’t open", path, errno);
    makeEmptiable(folder.get());
    auto names = namesIn(folder.get());
    if (const int* error = std::get_if<int>(&names)) return failure("Couldn’t read", path, *error);
    std::optional<Failure> first;
    for (const std::string& child : std::get<std::vector<std::string>>(names))
        keepFirst(first, removeEntry(folder.get(), child, childPath(path, child)));
    if (first) return first;
    if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0) return failure("Couldn’t delete", path, errno);
    return std::nullopt;
}

// Deletes the entry `name` of the open folder `parent`: a link as the link
// itself, a folder with everything in it.
std::optional<Failure> removeEntry(int parent, const std::string& name, const std::string& path) {
    struct stat status {};
    if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return failure("Couldn’t delete", path, errno);
    }
    if (S_ISDIR(status.st_mode)) return removeFolder(parent, name, path);
    if (::unlinkat(parent, name.c_str(), 0) != 0 && errno != ENOENT) return failure("Couldn’t delete", path, errno);
    return std::nullopt;
}

// Removes a file of the trash that may be missing (an info file, `directorysizes`).
std::optional<Failure> removeIfPresent(int folder, const std::string& name, const std::string& path) {
    if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) return failure("Couldn’t delete", path, errno);
    return std::nullopt;
}

std::optional<Failure> emptyOne(const std::string& trash) {
    const Descriptor directory = openFolder(trash);
    if (!directory.valid()) {
        if (errno == ENOENT) return std::nullopt;
        return failure("Couldn’t open", trash, errno);
    }
    const std::string filesPath = childPath(trash, "files");
    const std::string infoPath = childPath(trash, "info");
    const Descriptor files = openSubfolder(directory.get(), "files");
    if (!files.valid() && errno != ENOENT) return failure("Couldn’t open", filesPath, errno);
    const Descriptor info = openSubfolder(directory.get(), "info");
    if (!info.valid() && errno != ENOENT) return failure("Couldn’t open", infoPath, errno);

    std::optional<Failure> first;
    if (files.valid()) {
        auto names = namesIn(files.get());
        if (const int* error = std::get_if<int>(&names)) return failure("Couldn’t read", filesPath, *error);
        for (const std::string& name : std::get<std::vector<std::string>>(names)) {
            auto problem = removeEntry(files.get(), name, childPath(filesPath, name));
            if (!problem && info.valid()) {
                const std::string infoName = name + ".trashinfo";
                problem = removeIfPresent(info.get(), infoName, childPath(infoPath, infoName));
            }
            keepFirst(first, std::move(problem));
        }
    }
    keepFirst(first, removeIfPresent(directory.get(), "directorysizes", childPath(trash, "directorysizes")));
    return first;
}

}  // namespace

std::variant<int64_t, Failure> countItems(const std::vector<std::string>& trashDirectories) {
    int64_t count = 0;
    for (const std::string& trash : trashDirectories) {
        const std::string filesPath = childPath(trash, "files");
        const Descriptor files = openFolder(filesPath);
        if (!files.valid()) {
            if (errno == ENOENT) continue;
            return failure("Couldn’t open", filesPath, errno);
        }
        auto names = namesIn(files.get());
        if (const int* error = std::get_if<int>(&names)) return failure("Couldn’t read", filesPath, *error);
        count += static_cast<int64_t>(std::get<std::vector<std::string>>(names).size());
    }
    return count;
}

std::optional<Failure> emptyAll(const std::vector<std::string>& trashDirectories) {
    std::optional<Failure> first;
    for (const std::string& trash : trashDirectories) keepFirst(first, emptyOne(trash));
    return first;
}

}  // namespace sparvel::TrashEmptying
