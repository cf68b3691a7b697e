#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "EntryStatus.h"

namespace sparvel {

// The resource values a listing can fetch along with each entry, as bits.
enum ResourceKey : uint8_t {
    isRegularFileKey = 1 << 0,
    isSymbolicLinkKey = 1 << 1,
    isPackageKey = 1 << 2,
    isDirectoryKey = 1 << 3,
    fileSizeKey = 1 << 4,
    contentModificationDateKey = 1 << 5,
};
using ResourceKeys = uint8_t;

// Every key the walk asks for.
constexpr ResourceKeys walkResourceKeys = isRegularFileKey | isSymbolicLinkKey | isPackageKey | isDirectoryKey |
                                          fileSizeKey | contentModificationDateKey;

// One entry of a folder listing with the resource values read for it.
// `valuesRead` is false when the values could not be read (the entry vanished
// or was refused between the listing and its status call); the flags are then
// all false and the optionals empty.
struct DirectoryEntry {
    std::string url;  // full path of the entry
    bool valuesRead = false;
    bool isRegularFile = false;
    bool isSymbolicLink = false;
    bool isPackage = false;  // no packages on Linux
    bool isDirectory = false;
    std::optional<int64_t> fileSize;
    std::optional<std::chrono::system_clock::time_point> modified;
    // The status the listing read for the entry (no link followed), when it
    // read one: the facts an lstat would give at the moment of listing, so a
    // stamp needs no second call.
    std::optional<EntryStatus> status;
};

}  // namespace sparvel
