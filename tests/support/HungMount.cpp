#include "HungMount.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sparvel::testing {

HungMount::HungMount(const std::string& folder) : folder_(folder) {
    const int connection = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (connection < 0) {
        whyNot_ = std::string("cannot open /dev/fuse: ") + std::strerror(errno);
        return;
    }
    // The kernel's first request (its handshake) is never read, so every
    // call on the mount waits for an answer that does not come.
    const std::string options = "fd=" + std::to_string(connection) + ",rootmode=40000,user_id=" +
                                std::to_string(::getuid()) + ",group_id=" + std::to_string(::getgid());
    if (::mount("sparvel-hung", folder_.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        whyNot_ = std::string("cannot mount a FUSE file system: ") + std::strerror(errno);
        ::close(connection);
        return;
    }
    connection_ = connection;
    mounted_ = true;
}

HungMount::~HungMount() {
    release();
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

void HungMount::release() {
    const int connection = connection_.exchange(-1);
    if (connection >= 0) ::close(connection);  // hung calls now fail with ENOTCONN
}

}  // namespace sparvel::testing
