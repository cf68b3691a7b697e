/*
 * Keeps ownership of file descriptors and opens folders under fixed rules about links. Opening
 * without links first asks the kernel to check the whole path in one call, and walks it from "/"
 * through openSubfolder when the kernel lacks that call. The identity functions let a walk go back
 * up through ".." and stop when it lands in another folder.
 */
#include "Descriptor.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace sparvel {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    // A self-move would otherwise close the descriptor and leave -1 behind.
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

int Descriptor::release() { return std::exchange(fd_, -1); }

bool Descriptor::reset() {
    if (fd_ < 0) return true;
    // The field becomes -1 before close runs, so the destructor does not repeat even a failed
    // close.
    return ::close(std::exchange(fd_, -1)) == 0;
}

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens with every component checked by the kernel; -1 with errno ENOSYS on
// kernels without openat2.
int openResolvingNoLinks(const std::string& path) {
    open_how how{};
    how.flags = folderFlags;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    long fd;
    do {
        fd = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
    } while (fd < 0 && errno == EAGAIN);
    return static_cast<int>(fd);
}

// The same refusal one component at a time, for kernels without openat2.
Descriptor openComponentwise(const std::string& path) {
    Descriptor current(::open("/", folderFlags));
    size_t start = 1;
    while (current.valid() && start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        // Empty components are skipped, so "/a//b/" opens "a" and then "b". The folder held so far
        // is closed only after the next one has been opened relative to it.
        if (end > start) current = openSubfolder(current.get(), path.substr(start, end - start));
        start = end + 1;
    }
    return current;
}

}  // namespace

Descriptor openFolder(const std::string& path) { return Descriptor(::open(path.c_str(), folderFlags)); }

Descriptor openSubfolder(int folder, const std::string& name) {
    return Descriptor(::openat(folder, name.c_str(), folderFlags));
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::optional<FolderIdentity> folderIdentityOf(int folder) {
    struct stat status {};
    if (::fstat(folder, &status) != 0) return std::nullopt;
    return FolderIdentity{status.st_dev, status.st_ino};
}

Descriptor openParentIfStill(int folder, const FolderIdentity& expected) {
    Descriptor parent = openSubfolder(folder, "..");
    // An identity that cannot be read compares unequal to the expected one, so that case is
    // refused too.
    if (!parent.valid() || folderIdentityOf(parent.get()) != expected) return {};
    return parent;
}

Descriptor openFolderWithoutLinks(const std::string& path) {
    if (path.empty() || path[0] != '/') return {};
    const int fd = openResolvingNoLinks(path);
    if (fd >= 0) return Descriptor(fd);
    // Only a missing call leads to the walk; other errors, a link in the path among them, are
    // final.
    if (errno == ENOSYS) return openComponentwise(path);
    return {};
}

}  // namespace sparvel
