#include "FileStamp.h"

#include <sys/stat.h>

namespace sparvel {

namespace {

PosixTime posixTime(const struct timespec& value) { return {value.tv_sec, value.tv_nsec}; }

// Linux keeps every regular file's content on this computer: there are no
// dataless placeholders to refuse.
bool isDataless(const struct stat&) { return false; }

}  // namespace

std::optional<FileStamp> fileStamp(const std::string& path, bool allowHardLinks) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    if ((info.st_mode & S_IFMT) != S_IFREG) return std::nullopt;
    if (info.st_nlink != 1 && !allowHardLinks) return std::nullopt;
    if (info.st_blocks <= 0) return std::nullopt;
    if (isDataless(info)) return std::nullopt;

    FileStamp stamp;
    stamp.device = static_cast<int64_t>(info.st_dev);
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    stamp.linkCount = static_cast<uint64_t>(info.st_nlink);
    stamp.modified = posixTime(info.st_mtim);
    stamp.changed = posixTime(info.st_ctim);
    stamp.logicalSize = static_cast<int64_t>(info.st_size);
    stamp.allocated = static_cast<int64_t>(info.st_blocks) * 512;
    return stamp;
}

}  // namespace sparvel
