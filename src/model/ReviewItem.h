#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "Candidate.h"
#include "Date.h"
#include "ItemKind.h"

namespace sparvel {

// Where an item comes from.
struct FileSource {
    Candidate candidate;
};
struct PhotoSource {
    std::string localIdentifier;
};
struct SimulatorSource {
    std::string udid;
};
struct DemoSource {
    std::optional<std::string> url;
};
using ItemSource = std::variant<FileSource, PhotoSource, SimulatorSource, DemoSource>;

// One removable thing shown to the user; identified by `id` only.
struct ReviewItem {
    std::string id;
    ItemKind kind = ItemKind::large;
    std::string title;
    std::string detail;
    int64_t bytes = 0;
    Date date;
    bool canRemove = true;
    std::optional<std::string> groupID;
    ItemSource source;
    int64_t sharedBytes = 0;
    std::optional<uint64_t> cloneID;

    // The file's path for a file source or a demo source with a URL; none otherwise.
    std::optional<std::string> fileURL() const;
};

// Items shown together under one name; identified by `id` only.
struct ItemGroup {
    std::string id;
    ItemKind kind = ItemKind::caches;
    std::string name;
    std::vector<ReviewItem> items;
    int64_t bytes = 0;

    bool isCopyGroup() const { return kind == ItemKind::duplicates || kind == ItemKind::versions; }
};

// The item ids of simulator devices: "sim:" + udid, in the set's iteration order.
std::vector<std::string> simulatorIDs(const std::unordered_set<std::string>& udids);

}  // namespace sparvel
