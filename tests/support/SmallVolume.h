#pragma once
#include <cstdint>
#include <string>

namespace sparvel::testing {

// A memory file system (tmpfs) of a few bytes mounted on an existing empty
// folder, so a test can fill it and see what a full disk does. Going away
// detaches it. Mounting needs the right to mount (root); `mounted()` is false
// where that is missing, with the reason in `whyNot()`.
class SmallVolume {
public:
    SmallVolume(const std::string& folder, int64_t bytes);
    ~SmallVolume();
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return whyNot_; }

    // Writes `relative` until the volume has no byte left; true when it is full.
    bool fill(const std::string& relative) const;

private:
    std::string folder_;
    bool mounted_ = false;
    std::string whyNot_;
};

}  // namespace sparvel::testing
