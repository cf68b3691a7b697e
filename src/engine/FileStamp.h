#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "EntryStatus.h"

namespace sparvel {

// A POSIX time value, compared to the nanosecond.
struct PosixTime {
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    bool operator==(const PosixTime&) const = default;
};

// What one lstat gave about a file when it was listed. Device and link count
// keep the platform's full widths: narrowing them could make two devices, or
// a file with 65,537 links and one with 1, look alike.
struct FileStamp {
    int64_t device = 0;
    uint64_t inode = 0;
    uint64_t linkCount = 0;
    PosixTime modified;
    PosixTime changed;
    int64_t logicalSize = 0;
    int64_t allocated = 0;  // st_blocks * 512
    bool operator==(const FileStamp&) const = default;
};

// One file, however many hard links name it.
struct FileIdentity {
    int64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct FileIdentityHash {
    size_t operator()(const FileIdentity& identity) const noexcept {
        size_t seed = std::hash<int64_t>{}(identity.device);
        seed ^= std::hash<uint64_t>{}(identity.inode) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};

// The stamp of the file at `path`, not following a final link; none unless it
// is a regular file with allocated blocks that is fully present, and, when
// `allowHardLinks` is false, has exactly one link.
std::optional<FileStamp> fileStamp(const std::string& path, bool allowHardLinks);

// The same rules applied to a status already read without following links.
std::optional<FileStamp> stampFromStatus(const EntryStatus& status, bool allowHardLinks);

// True when `fresh` shows the file that `scanned` was taken of, unchanged:
// device, inode, link count, both times and the size are equal. Allocated
// blocks are left out: ext4 allocates a new file's blocks at write-back and
// btrfs compresses, so they change without any change to the file, while
// every write changes the two times.
bool unchangedSince(const FileStamp& scanned, const FileStamp& fresh);

}  // namespace sparvel
