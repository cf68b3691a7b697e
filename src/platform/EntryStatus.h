/*
 * Copies the fields of a struct stat into a plain struct of fixed-width integers, so that a status
 * can be kept without the platform's own field types. The caller makes the system call and must
 * check that it succeeded before converting.
 */
#pragma once
#include <sys/stat.h>

#include <cstdint>

namespace sparvel {

// A file's status as one lstat (or fstatat without following links) gave it.
struct EntryStatus {
    // File type and permission bits together, as in st_mode, so test the type with S_ISDIR and the
    // like.
    uint32_t mode = 0;
    int64_t device = 0;
    uint64_t inode = 0;
    uint64_t linkCount = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    int64_t changedSeconds = 0;
    int64_t changedNanoseconds = 0;
    int64_t size = 0;
    int64_t blocks = 0;  // 512-byte units
};

inline EntryStatus entryStatus(const struct stat& info) {
    EntryStatus status;
    status.mode = static_cast<uint32_t>(info.st_mode);
    status.device = static_cast<int64_t>(info.st_dev);
    status.inode = static_cast<uint64_t>(info.st_ino);
    status.linkCount = static_cast<uint64_t>(info.st_nlink);
    status.modifiedSeconds = info.st_mtim.tv_sec;
    status.modifiedNanoseconds = info.st_mtim.tv_nsec;
    status.changedSeconds = info.st_ctim.tv_sec;
    status.changedNanoseconds = info.st_ctim.tv_nsec;
    status.size = static_cast<int64_t>(info.st_size);
    status.blocks = static_cast<int64_t>(info.st_blocks);
    return status;
}

}  // namespace sparvel
