#pragma once
#include <optional>
#include <string>

#include "Category.h"
#include "SharedText.h"

namespace sparvel {

// One folder that a scan walks.
struct ScanRoot {
    std::string url;
    std::string label;  // reported as progress; some rules recognise roots by it
    std::optional<Category> category;
    std::optional<std::string> cacheFolder;
    bool operator==(const ScanRoot&) const = default;
};

// One folder waiting to be listed during a walk.
struct WalkItem {
    std::string url;
    SharedText cacheFolder;  // shared with every folder and file below it
};

}  // namespace sparvel
