#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
    ItemSource source;
    int64_t sharedBytes = 0;
    std::optional<uint64_t> cloneID;

    // The item's group key: the duplicate key of an identical copy or
    // version, else the cache folder of a cache or leftover file, else none.
    // Read from the scanned candidate, so the item does not carry it twice.
    std::optional<std::string_view> groupID() const;

    // The file's path for a file source or a demo source with a URL; none otherwise.
    std::optional<std::string> fileURL() const;
    // The same path without a copy; null when there is none. Valid while the item lives.
    const std::string* filePath() const;
    // The value by which two items count as one in a byte total: the file's
    // path when there is one, otherwise the id. Valid while the item lives.
    std::string_view reclaimKey() const;
};

// Items are built once and shared: the item list, the lists by kind, the
// lookup by id and the groups all refer to the same immutable item.
using ItemRef = std::shared_ptr<const ReviewItem>;
using ItemList = std::vector<ItemRef>;

inline ItemRef share(ReviewItem item) { return std::make_shared<const ReviewItem>(std::move(item)); }
ItemList shareAll(std::vector<ReviewItem> items);

// Items shown together under one name; identified by `id` only.
struct ItemGroup {
    std::string id;
    ItemKind kind = ItemKind::caches;
    std::string name;
    ItemList items;
    int64_t bytes = 0;

    bool isCopyGroup() const { return isCopyKind(kind); }
};

// Items and groups by kind, in declaration order of the kinds.
using ItemsByKind = std::map<ItemKind, ItemList>;
using GroupsByKind = std::map<ItemKind, std::vector<ItemGroup>>;

// A kind's entry of the map; an empty list when the kind is not a key.
const ItemList& itemsOf(const ItemsByKind& map, ItemKind kind);
const std::vector<ItemGroup>& groupsOf(const GroupsByKind& map, ItemKind kind);

// The item ids of simulator devices: "sim:" + udid, in the set's iteration order.
std::vector<std::string> simulatorIDs(const std::unordered_set<std::string>& udids);

}  // namespace sparvel
