#pragma once
#include <string>

namespace sparvel {

// Owns one open file descriptor and closes it when it goes away; -1 holds none.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Gives up ownership: the caller must close the returned descriptor.
    int release();
    // Closes the descriptor now; false when close reports an error.
    bool reset();

private:
    int fd_ = -1;
};

// Opens the folder at the absolute `path` for use with the *at calls, refusing
// a symbolic link in ANY component, so the descriptor names the folder the
// path spells out without links. Invalid when that fails.
Descriptor openFolderWithoutLinks(const std::string& path);

// Opens the folder at `path`, following links on the way but not a final one.
Descriptor openFolder(const std::string& path);

// Opens `name` inside the folder `folder` as a folder, never following a link.
Descriptor openSubfolder(int folder, const std::string& name);

}  // namespace sparvel
