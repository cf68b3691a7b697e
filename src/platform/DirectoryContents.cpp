/*
 * Lists a folder by reading raw kernel records in blocks and passing each one to a callback. For
 * entries with values, the type stored in the record is used when it answers all the keys asked
 * for, which saves a system call per file; otherwise the entry is examined through the open
 * folder. Listing plain names needs the records alone. A read error discards what was gathered, so
 * callers get a whole listing or none.
 */
#include "DirectoryContents.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Descriptor.h"
#include "Path.h"

namespace sparvel {
namespace {

// The folder to list, a final link followed; closed when the read leaves its scope.
Descriptor openListedFolder(const std::string& path) {
    return Descriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Calls `visit` for every raw record of the open folder, "." and ".." left
// out. Returns 0, or the errno when the folder cannot be read to its end.
template <typename Visit>
int forEachRecord(int fd, Visit&& visit) {
    // Records are read in place through a pointer cast, so the buffer must have their alignment.
    alignas(dirent64) char buffer[32 * 1024];
    for (;;) {
        const ssize_t filled = ::getdents64(fd, buffer, sizeof buffer);
        if (filled == 0) return 0;
        if (filled < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        for (ssize_t offset = 0; offset < filled;) {
            const auto* record = reinterpret_cast<const dirent64*>(buffer + offset);
            // Records vary in length. The one handed to the callback lies in the buffer and is
            // overwritten by the next read, so callbacks copy the name.
            offset += record->d_reclen;
            if (!isDotOrDotDot(record->d_name)) visit(*record);
        }
    }
}

constexpr ResourceKeys typeKeys = isRegularFileKey | isSymbolicLinkKey | isDirectoryKey | isPackageKey;

// True when the record's own type answers every key asked for.
bool typeAlone(ResourceKeys keys, unsigned char type) {
    // A key outside the type group, such as one for size, needs a status call. Some file systems
    // report DT_UNKNOWN, which cannot answer the file, link or folder keys; the package key alone
    // is satisfied even then.
    return (keys & ~typeKeys) == 0 && ((keys & typeKeys & ~isPackageKey) == 0 || type != DT_UNKNOWN);
}

void setType(DirectoryEntry& entry, bool regular, bool link, bool directory) {
    entry.isRegularFile = regular;
    entry.isSymbolicLink = link;
    entry.isDirectory = directory;
}

// False when the entry is gone: removed after the folder was listed, as a
// cache's files are while a program runs.
bool readStatus(int fd, const char* name, DirectoryEntry& entry) {
    struct stat status {};
    // Only ENOENT drops the entry. After another error it is still listed, but this returns before
    // valuesRead is set or values are filled in.
    if (::fstatat(fd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return errno != ENOENT;
    entry.valuesRead = true;
    entry.status = entryStatus(status);
    setType(entry, S_ISREG(status.st_mode), S_ISLNK(status.st_mode), S_ISDIR(status.st_mode));
    entry.fileSize = static_cast<int64_t>(status.st_size);
    const auto sinceEpoch = std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    entry.modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
    return true;
}

DirectoryContents failedWith(int error) { return {std::nullopt, error}; }

}  // namespace

std::optional<DirectoryEntry> listedEntryStatus(int folder, const std::string& path, const char* name) {
    DirectoryEntry entry;
    entry.url = appendingPathComponent(path, name);
    // The lookup goes through the open folder, so it still finds the entry if the folder is
    // renamed meanwhile; the path only builds the url.
    if (!readStatus(folder, name, entry)) return std::nullopt;
    return entry;
}

DirectoryContents directoryContents(const std::string& path, ResourceKeys keys) {
    const Descriptor folder = openListedFolder(path);
    if (!folder.valid()) return failedWith(errno);
    std::vector<DirectoryEntry> entries;
    const int error = forEachRecord(folder.get(), [&](const dirent64& record) {
        // Hidden entries are left out here, while directoryNames keeps them.
        if (record.d_name[0] == '.') return;
        if (typeAlone(keys, record.d_type)) {
            DirectoryEntry& entry = entries.emplace_back();
            entry.url = appendingPathComponent(path, record.d_name);
            entry.valuesRead = true;
            setType(entry, record.d_type == DT_REG, record.d_type == DT_LNK, record.d_type == DT_DIR);
        } else if (std::optional<DirectoryEntry> entry = listedEntryStatus(folder.get(), path, record.d_name)) {
            entries.push_back(std::move(*entry));
        }
    });
    // A failure partway through the folder reports the error instead of a partial list.
    if (error != 0) return failedWith(error);
    return {std::move(entries), 0};
}

// ENOTDIR counts as well: a component of the path, or the folder itself, is now something other
// than a folder.
bool folderIsGone(int error) { return error == ENOENT || error == ENOTDIR; }

std::optional<std::vector<std::string>> directoryNames(const std::string& path) {
    const Descriptor folder = openListedFolder(path);
    if (!folder.valid()) return std::nullopt;
    std::vector<std::string> names;
    const int error = forEachRecord(folder.get(), [&](const dirent64& record) { names.emplace_back(record.d_name); });
    if (error != 0) return std::nullopt;
    return names;
}

}  // namespace sparvel
