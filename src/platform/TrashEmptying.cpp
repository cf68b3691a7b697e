#include "TrashEmptying.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

bool lacksOwnersWriteOrSearch(mode_t mode) { return (mode & (S_IWUSR | S_IXUSR)) != (S_IWUSR | S_IXUSR); }

// A folder of the user's own that the user may not write to (a Go module
// cache, an unpacked read-only archive) is opened up for its owner, through
// its descriptor, so that emptying can delete what it holds.
void makeEmptiable(int folder) {
    struct stat status {};
    if (::fstat(folder, &status) != 0 || status.st_uid != ::geteuid()) return;
    if (lacksOwnersWriteOrSearch(status.st_mode)) ::fchmod(folder, (status.st_mode & 07777) | S_IRWXU);
}

// The folder `name` of the user's own that cannot even be opened (mode 0000):
// it is opened up first through a handle that names it without reading it
// (and never a link), then opened through that handle. Invalid (errno
// EACCES) when it is another user's, or lacks nothing the opening up gives.
Descriptor openedUpForOwner(int parent, const std::string& name) {
    const Descriptor handle(::openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!handle.valid() || ::fstat(handle.get(), &status) != 0) return {};
    const std::string byHandle = "/proc/self/fd/" + std::to_string(handle.get());
    if (status.st_uid != ::geteuid() || !lacksOwnersWriteOrSearch(status.st_mode) ||
        ::chmod(byHandle.c_str(), (status.st_mode & 07777) | S_IRWXU) != 0) {
        errno = EACCES;
        return {};
    }
    return openSubfolder(handle.get(), ".");
}

// Opens the folder `name` of `parent` for deleting what it holds, never
// following a link, opening it up first when it is the user's own.
Descriptor openForEmptying(int parent, const std::string& name) {
    Descriptor folder = openSubfolder(parent, name);
    if (!folder.valid() && errno == EACCES) folder = openedUpForOwner(parent, name);
    if (folder.valid()) makeEmptiable(folder.get());
    return folder;
}

// One folder on the way down a tree being deleted: its name in its parent,
// its identity and the names it held, of which those before `next` are done.
struct Level {
    std::string name;
    FolderIdentity identity;
    std::vector<std::string> names;
    size_t next = 0;
    bool keeps = false;  // something in it could not be deleted
};

// Deletes the folder `name` of `top` and everything in it, depth first,
// with no more than four descriptors open whatever the depth: the walk goes
// down through folders opened without following links and back up by
// re-opening `..`, which must still be the folder it came from.
class TreeRemoval {
public:
    TreeRemoval(int top, std::string path) : top_(top), path_(std::move(path)) {}

    std::optional<Failure> remove(const std::string& name) {
        if (!enter(top_, name)) return first_;
        while (!levels_.empty()) {
            Level& level = levels_.back();
            if (level.next < level.names.size()) {
                const std::string child = level.names[level.next++];  // entering a folder moves `level`
                removeChild(child);
            } else if (!leave()) {
                break;
            }
        }
        return first_;
    }

private:
    // The path of `name` inside the deepest folder entered, for messages.
    std::string pathOf(const std::string& name) const {
        std::string path = path_;
        for (size_t i = 1; i < levels_.size(); ++i) path += "/" + levels_[i].name;
        return levels_.empty() ? path : path + "/" + name;
    }

    void fail(const char* action, const std::string& name, int error) {
        if (!first_) first_ = failure(action, pathOf(name), error);
        if (!levels_.empty()) levels_.back().keeps = true;
    }

    // Opens the folder `name` of `parent` and lists it; false when that fails.
    bool enter(int parent, const std::string& name) {
        Descriptor folder = openForEmptying(parent, name);
        if (!folder.valid()) {
            fail("Couldn’t open", name, errno);
            return false;
        }
        const auto identity = folderIdentityOf(folder.get());
        if (!identity) {
            fail("Couldn’t read", name, errno);
            return false;
        }
        auto names = namesIn(folder.get());
        if (const int* error = std::get_if<int>(&names)) {
            fail("Couldn’t read", name, *error);
            return false;
        }
        levels_.push_back(Level{name, *identity, std::move(std::get<std::vector<std::string>>(names))});
        current_ = std::move(folder);
        return true;
    }

    // Deletes a link or file at once; a folder is entered.
    void removeChild(const std::string& name) {
        struct stat status {};
        if (::fstatat(current_.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) fail("Couldn’t delete", name, errno);
            return;
        }
        if (S_ISDIR(status.st_mode)) {
            enter(current_.get(), name);
            return;
        }
        if (::unlinkat(current_.get(), name.c_str(), 0) != 0 && errno != ENOENT) fail("Couldn’t delete", name, errno);
    }

    // Goes back up from the finished deepest folder and deletes it there
    // unless it keeps something. False when its parent is no longer the
    // folder the walk came from: nothing more is touched then.
    bool leave() {
        const Level done = std::move(levels_.back());
        levels_.pop_back();
        if (levels_.empty()) {
            current_.reset();
            if (!done.keeps && ::unlinkat(top_, done.name.c_str(), AT_REMOVEDIR) != 0) fail("Couldn’t delete", done.name, errno);
            return true;
        }
        Descriptor parent = openParentIfStill(current_.get(), levels_.back().identity);
        if (!parent.valid()) {
            if (!first_) first_ = Failure{"Couldn’t delete “" + pathOf(done.name) + "”: it was moved while it was being deleted."};
            levels_.clear();
            return false;
        }
        current_ = std::move(parent);
        if (done.keeps)
            levels_.back().keeps = true;
        else if (::unlinkat(current_.get(), done.name.c_str(), AT_REMOVEDIR) != 0)
            fail("Couldn’t delete", done.name, errno);
        return true;
    }

    int top_;
    std::string path_;  // of the tree's top folder
    std::vector<Level> levels_;
    Descriptor current_;  // the deepest folder entered
    std::optional<Failure> first_;
};

// Deletes the entry `name` of the open folder `parent`: a link as the link
// itself, a folder with everything in it.
std::optional<Failure> removeEntry(int parent, const std::string& name, const std::string& path) {
    struct stat status {};
    if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return failure("Couldn’t delete", path, errno);
    }
    if (S_ISDIR(status.st_mode)) return TreeRemoval(parent, path).remove(name);
    if (::unlinkat(parent, name.c_str(), 0) != 0 && errno != ENOENT) return failure("Couldn’t delete", path, errno);
    return std::nullopt;
}

// Removes a file of the trash that may be missing (an info file, `directorysizes`).
// A name too long to exist (the info file of an entry named with 246 bytes or
// more) is missing too.
std::optional<Failure> removeIfPresent(int folder, const std::string& name, const std::string& path) {
    if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT && errno != ENAMETOOLONG)
        return failure("Couldn’t delete", path, errno);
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
