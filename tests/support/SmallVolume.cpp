/*
 * Mounts a size-limited tmpfs over a folder and can use up its space. When the mount fails, the
 * constructor keeps the reason and leaves the mounted flag false, so the destructor detaches only
 * what this object mounted.
 */
#include "SmallVolume.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace sparvel::testing {

SmallVolume::SmallVolume(const std::string& folder, int64_t bytes) : folder_(folder) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("sparvel-small", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        whyNot_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

SmallVolume::~SmallVolume() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool SmallVolume::fill(const std::string& relative) const {
    const std::string path = folder_ + "/" + relative;
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) return false;
    const std::vector<char> block(4096, 'x');
    int error = 0;
    while (error == 0) {
        // A short write just leads to another round; the loop ends when a write fails, and the
        // saved errno tells a full volume from other failures.
        if (::write(file, block.data(), block.size()) < 0) error = errno;
    }
    ::close(file);
    struct statvfs volume {};
    return error == ENOSPC && ::statvfs(folder_.c_str(), &volume) == 0 && volume.f_bavail == 0;
}

}  // namespace sparvel::testing
