/*
 * Turns the status of a path into a stamp, or into nothing when the file does not qualify, and
 * compares two stamps field by field. Reading a path and judging a status already at hand share
 * one set of checks, so both give the same answer for the same status.
 */
#include "FileStamp.h"

#include <sys/stat.h>

namespace sparvel {

namespace {

PosixTime posixTime(int64_t seconds, int64_t nanoseconds) { return {seconds, nanoseconds}; }

// Linux keeps every regular file's content on this computer: there are no
// dataless placeholders to refuse.
bool isDataless(const EntryStatus&) { return false; }

}  // namespace

std::optional<FileStamp> fileStamp(const std::string& path, bool allowHardLinks) {
    struct stat info {};
    // Every failure, a vanished file as much as a denied folder, comes back as the same empty
    // result.
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return stampFromStatus(entryStatus(info), allowHardLinks);
}

std::optional<FileStamp> stampFromStatus(const EntryStatus& status, bool allowHardLinks) {
    if ((status.mode & S_IFMT) != S_IFREG) return std::nullopt;
    if (status.linkCount != 1 && !allowHardLinks) return std::nullopt;
    // An empty file usually ends here, as does a sparse one with nothing written.
    if (status.blocks <= 0) return std::nullopt;
    if (isDataless(status)) return std::nullopt;

    FileStamp stamp;
    stamp.device = status.device;
    stamp.inode = status.inode;
    stamp.linkCount = status.linkCount;
    stamp.modified = posixTime(status.modifiedSeconds, status.modifiedNanoseconds);
    stamp.changed = posixTime(status.changedSeconds, status.changedNanoseconds);
    stamp.logicalSize = status.size;
    // Linux counts st_blocks in 512-byte units whatever the filesystem's block size: 8 blocks are
    // 4096 bytes.
    stamp.allocated = status.blocks * 512;
    return stamp;
}

bool unchangedSince(const FileStamp& scanned, const FileStamp& fresh) {
    return scanned.device == fresh.device && scanned.inode == fresh.inode && scanned.linkCount == fresh.linkCount &&
           scanned.modified == fresh.modified && scanned.changed == fresh.changed &&
           scanned.logicalSize == fresh.logicalSize;
}

}  // namespace sparvel
