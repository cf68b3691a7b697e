#include "Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/utf8.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "Descriptor.h"
#include "Path.h"
#include "TestSeam.h"
#include "TrashDirectories.h"

namespace sparvel::Trash {
namespace {

constexpr std::string_view infoSuffix = ".trashinfo";
constexpr size_t longestName = 255;   // NAME_MAX of the usual file systems
constexpr size_t collisionRoom = 12;  // room for ".<number>" after a shortened name
constexpr size_t longestExtension = 16;  // with its dot
constexpr int attemptsAtAFreeName = 100000;

TestSeam<std::function<void(const std::string&)>>& beforeRenameHook() {
    static auto* seam = new TestSeam<std::function<void(const std::string&)>>();
    return *seam;
}

struct SplitPath {
    std::string folder;
    std::string name;
};

// None for a path without a slash or ending in one.
std::optional<SplitPath> split(const std::string& path) {
    if (path.find('/') == std::string::npos || path.ends_with('/')) return std::nullopt;
    return SplitPath{parentPath(path), std::string(lastPathComponent(path))};
}

// Path= is absolute for the home trash, else relative to the top directory.
std::optional<std::string> pathValue(const std::string& path, const TrashDirectory& trash) {
    if (trash.topDirectory.empty()) return path;
    const std::string prefix = trash.topDirectory == "/" ? "/" : trash.topDirectory + "/";
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    return path.substr(prefix.size());
}

// The longest beginning of `text` of at most `limit` bytes that ends on a
// character boundary; a byte that is not part of valid UTF-8 counts as one
// character. Never empty when `text` is not and `limit` is 4 or more.
std::string_view cutOnCharacterBoundary(std::string_view text, size_t limit) {
    const auto length = static_cast<int32_t>(std::min(text.size(), size_t{INT32_MAX}));
    int32_t end = 0;
    for (int32_t next = 0; next < length;) {
        UChar32 character;
        U8_NEXT(text.data(), next, length, character);
        (void)character;
        if (static_cast<size_t>(next) > limit) break;
        end = next;
    }
    return text.substr(0, static_cast<size_t>(end));
}

// The item's name, shortened on a character boundary so that
// NAME.<number>.trashinfo still fits in one file name. A short extension is
// kept after the shortened stem, so the entry still shows its kind.
std::string baseName(const std::string& name) {
    const size_t room = longestName - infoSuffix.size() - collisionRoom;
    if (name.size() <= room) return name;
    const auto dot = name.rfind('.');
    const bool keepsExtension = dot != std::string::npos && dot > 0 && name.size() - dot <= longestExtension;
    const std::string_view extension = keepsExtension ? std::string_view(name).substr(dot) : std::string_view();
    const std::string_view stem = std::string_view(name).substr(0, name.size() - extension.size());
    return std::string(cutOnCharacterBoundary(stem, room - extension.size())) + std::string(extension);
}

std::string candidateName(const std::string& base, int attempt) {
    return attempt == 1 ? base : base + "." + std::to_string(attempt);
}

enum class NameUse { free, taken, unknown };

NameUse useOf(int folder, const std::string& name) {
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return NameUse::taken;
    return errno == ENOENT ? NameUse::free : NameUse::unknown;
}

// Writes `text` into a new file `name` of `folder`; false (and no file left)
// when the name is taken (`taken` set) or any write or the close fails.
bool writeNewFile(int folder, const std::string& name, std::string_view text, bool& taken) {
    const int file = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    taken = file < 0 && errno == EEXIST;
    if (file < 0) return false;
    const bool complete = writeAll(file, text);
    const bool closed = ::close(file) == 0;  // a full disk may show only here
    if (complete && closed) return true;
    ::unlinkat(folder, name.c_str(), 0);
    return false;
}

// Creates info/NAME.trashinfo holding `text` for a NAME free in both files/
// and info/, and returns NAME; none (and no info file) when that fails.
std::optional<std::string> reserveEntry(int files, int info, const std::string& itemName, std::string_view text) {
    const std::string base = baseName(itemName);
    for (int attempt = 1; attempt <= attemptsAtAFreeName; ++attempt) {
        const std::string name = candidateName(base, attempt);
        const std::string infoName = name + std::string(infoSuffix);
        bool taken = false;
        if (!writeNewFile(info, infoName, text, taken)) {
            if (taken) continue;
            return std::nullopt;
        }
        const NameUse use = useOf(files, name);
        if (use == NameUse::free) return name;
        ::unlinkat(info, infoName.c_str(), 0);
        if (use == NameUse::unknown) return std::nullopt;
    }
    return std::nullopt;
}

bool renameWithoutReplacing(int fromFolder, const std::string& from, int toFolder, const std::string& to) {
    return ::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0;
}

// The info file of a direct entry of a trash's files/ folder, with the info
// folder open: it is opened without following a link in any component, so a
// linked info/ never leads to a same-named file elsewhere.
struct InfoPlace {
    Descriptor folder;
    std::string name;
    std::string path;
};

std::optional<InfoPlace> infoPlaceOf(const std::string& entry) {
    const auto item = split(entry);
    const auto files = item ? split(item->folder) : std::nullopt;
    if (!files || files->name != "files") return std::nullopt;
    InfoPlace place{openFolderWithoutLinks(files->folder + "/info"), item->name + std::string(infoSuffix), {}};
    struct stat status {};
    if (!place.folder.valid() || ::fstatat(place.folder.get(), place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode))
        return std::nullopt;
    place.path = files->folder + "/info/" + place.name;
    return place;
}

}  // namespace

std::string encodedPath(std::string_view path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    static constexpr std::string_view kept = "/-_.!~*'()";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool alphanumeric =
            (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
        if (alphanumeric || kept.find(c) != std::string_view::npos) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string infoText(const std::string& encoded, std::time_t deletion) {
    std::tm local{};
    ::localtime_r(&deletion, &local);
    char date[32] = {};
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + encoded + "\nDeletionDate=" + date + "\n";
}

std::optional<TrashedItem> moveItem(const std::string& path, const std::string& home,
                                    const LandedCheck& landedAsExpected) {
    const auto item = split(path);
    const auto trash = item ? trashForItem(path, home) : std::nullopt;
    const auto value = trash ? pathValue(path, *trash) : std::nullopt;
    if (!value) return std::nullopt;

    const Descriptor folder = openFolderWithoutLinks(item->folder);
    const Descriptor files = openFolder(trash->files());
    const Descriptor info = openFolder(trash->info());
    if (!folder.valid() || !files.valid() || !info.valid()) return std::nullopt;

    const auto entry =
        reserveEntry(files.get(), info.get(), item->name, infoText(encodedPath(*value), std::time(nullptr)));
    if (!entry) return std::nullopt;
    const std::string infoName = *entry + std::string(infoSuffix);
    beforeRenameHook().runIfSet(path);
    if (!renameWithoutReplacing(folder.get(), item->name, files.get(), *entry)) {
        ::unlinkat(info.get(), infoName.c_str(), 0);
        return std::nullopt;
    }

    TrashedItem trashed{trash->files() + "/" + *entry, trash->info() + "/" + infoName};
    if (!landedAsExpected || landedAsExpected(trashed.filesPath)) return trashed;
    // Another item took the path: put it back where it was, in the very folder it
    // came from. When that place is taken it stays a valid trash entry.
    if (renameWithoutReplacing(files.get(), *entry, folder.get(), item->name))
        ::unlinkat(info.get(), infoName.c_str(), 0);
    return std::nullopt;
}

std::optional<std::string> infoFileOf(const std::string& entry) {
    const auto place = infoPlaceOf(entry);
    if (!place) return std::nullopt;
    return place->path;
}

bool removeInfoFileOf(const std::string& entry) {
    const auto place = infoPlaceOf(entry);
    return place && ::unlinkat(place->folder.get(), place->name.c_str(), 0) == 0;
}

void setBeforeRenameHookForTesting(std::function<void(const std::string& path)> hook) {
    beforeRenameHook().replace(std::move(hook));
}

}  // namespace sparvel::Trash
