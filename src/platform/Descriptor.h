#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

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

// Writes all of `text` to `fd`, going on after interruptions and partial
// writes; false when a write fails.
bool writeAll(int fd, std::string_view text);

// Device and inode of an open folder: what recognises it when it is reached again.
struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};

// The identity of the open `folder`; none when it cannot be examined.
std::optional<FolderIdentity> folderIdentityOf(int folder);

// Opens the parent (`..`) of the open `folder`, but only while it is still the
// folder `expected`; invalid otherwise. Walking back up this way needs no
// descriptor per level, and a folder moved elsewhere meanwhile is noticed.
Descriptor openParentIfStill(int folder, const FolderIdentity& expected);

}  // namespace sparvel
