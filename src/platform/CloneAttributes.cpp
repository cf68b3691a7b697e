#include "CloneAttributes.h"

namespace sparvel {

// Linux offers no per-object private size or data-stream identifier (reflinks
// on Btrfs and XFS share extents but report neither), so no file system
// answers, and no system call is spent asking: the scan asks this for every
// file it lists. A file system that can answer is recognised and read here.
std::optional<int64_t> readCloneAttribute(const std::string& path, CloneAttribute attribute) {
    (void)path;
    (void)attribute;
    return std::nullopt;
}

}  // namespace sparvel
