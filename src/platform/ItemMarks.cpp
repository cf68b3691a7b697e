/*
 * Takes a snapshot of the facts that identify a file and compares two such snapshots. The marks
 * come from statx, which can report a birth time, or from lstat when statx answers ENOSYS; other
 * errors give no marks.
 */
#include "ItemMarks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>

namespace sparvel {
namespace {

// Without statx (old kernels, strict sandboxes) there is no birth time.
std::optional<ItemMarks> marksFromLstat(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    ItemMarks marks;
    marks.device = static_cast<int64_t>(status.st_dev);
    marks.inode = status.st_ino;
    marks.size = static_cast<int64_t>(status.st_size);
    marks.modified = {status.st_mtim.tv_sec, static_cast<uint32_t>(status.st_mtim.tv_nsec)};
    return marks;
}

}  // namespace

std::optional<ItemMarks> itemMarks(const std::string& path) {
    struct statx status {};
    constexpr unsigned wanted = STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME;
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, wanted, &status) != 0)
        return errno == ENOSYS ? marksFromLstat(path) : std::nullopt;
    ItemMarks marks;
    // Joined into one number as lstat gives it in st_dev, so marks from either call can be
    // compared.
    marks.device = static_cast<int64_t>(makedev(status.stx_dev_major, status.stx_dev_minor));
    marks.inode = status.stx_ino;
    marks.size = static_cast<int64_t>(status.stx_size);
    marks.modified = {status.stx_mtime.tv_sec, status.stx_mtime.tv_nsec};
    // statx can succeed without a birth time; the mask tells whether the field was filled.
    if (status.stx_mask & STATX_BTIME) marks.born = ItemMarks::Time{status.stx_btime.tv_sec, status.stx_btime.tv_nsec};
    return marks;
}

// A birth time missing on either side counts as a match, so this is not transitive: with device
// and inode equal, marks born at 100 and at 200 differ, yet both match marks without one.
bool sameIdentity(const ItemMarks& before, const ItemMarks& after) {
    return before.device == after.device && before.inode == after.inode &&
           (!before.born || !after.born || *before.born == *after.born);
}

bool sameItem(const ItemMarks& before, const ItemMarks& after) {
    return sameIdentity(before, after) && before.size == after.size && before.modified == after.modified;
}

}  // namespace sparvel
