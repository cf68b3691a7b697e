#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace sparvel {

// What a cloning file system can report about one object beyond lstat.
enum class CloneAttribute {
    privateSize,      // bytes of the object that no other object shares
    cloneIdentifier,  // identifier of the data stream; clones report the same one
};

// The value the file system reports for `attribute` of the object at `path`
// (a final link is not followed). None when the object cannot be reached or
// its file system does not report the attribute. No Linux file system served
// here reports either one, so today every answer is none; a file system that
// can is added where the answer is looked up.
std::optional<int64_t> readCloneAttribute(const std::string& path, CloneAttribute attribute);

}  // namespace sparvel
