#pragma once
#include <atomic>
#include <string>

namespace sparvel::testing {

// A FUSE file system mounted on an existing empty folder whose server never
// answers: every call that reaches it (lstat, realpath, opening, listing)
// hangs, as on a dead network volume. Going away closes the connection, so
// the hung calls fail at once, and detaches the mount. Mounting needs
// /dev/fuse and the right to mount; `mounted()` is false where either is
// missing, with the reason in `whyNot()`.
class HungMount {
public:
    explicit HungMount(const std::string& folder);
    ~HungMount();
    HungMount(const HungMount&) = delete;
    HungMount& operator=(const HungMount&) = delete;

    bool mounted() const { return mounted_; }
    // Lets every hung call fail at once, as going away does; safe from any
    // thread, so a watchdog can free a test's thread stuck on the mount.
    void release();
    const std::string& whyNot() const { return whyNot_; }

private:
    std::string folder_;
    std::atomic<int> connection_{-1};
    bool mounted_ = false;
    std::string whyNot_;
};

}  // namespace sparvel::testing
