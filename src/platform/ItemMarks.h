#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace sparvel {

// What tells an item apart from another one put at its place later, even one
// that got the first one's freed inode back: device and inode, size,
// modification time and, where the file system reports one, the birth time.
// Never the status-change time, which a rename alone changes.
struct ItemMarks {
    struct Time {
        int64_t seconds = 0;
        uint32_t nanoseconds = 0;
        bool operator==(const Time&) const = default;
    };
    int64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    Time modified;
    std::optional<Time> born;  // none where the file system does not report it
};

// The marks of the item at `path`, not following a final link; none when it
// cannot be examined.
std::optional<ItemMarks> itemMarks(const std::string& path);

// True when the marks may belong to one item: device, inode, size and
// modification time equal, and the birth times too when both report one.
bool sameItem(const ItemMarks& before, const ItemMarks& after);

// The same test without size and modification time, for an item whose
// content may have been emptied in place.
bool sameIdentity(const ItemMarks& before, const ItemMarks& after);

}  // namespace sparvel
