#pragma once
#include <string>
#include <sys/types.h>

namespace sparvel::testing {

// An X server of its own (Xvfb) for a test that needs a real window drawn
// with OpenGL (Mesa's software driver), on a display number the server picks
// itself, so parallel tests never clash. Going away stops and reaps the
// server. `started()` is false where Xvfb is missing or does not start, with
// the reason in `whyNot()`.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool started() const { return !name_.empty(); }
    const std::string& whyNot() const { return whyNot_; }
    // The value for DISPLAY, such as ":3".
    const std::string& name() const { return name_; }

private:
    pid_t server_ = -1;
    std::string name_;
    std::string whyNot_;
};

}  // namespace sparvel::testing
