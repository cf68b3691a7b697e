#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "CloneSizes.h"
#include "ReviewItem.h"
#include "StringIndex.h"

namespace sparvel {

// What the lookup reads of one item, gathered while the item is at hand (so
// a caller that walks the items in the order they were made can gather them
// from memory in order, before sorting).
struct ItemFacts {
    std::string_view id;
    std::string_view reclaimKey;
    size_t idHash = 0;
    size_t reclaimKeyHash = 0;
    SizeEntry size;
    ItemKind kind = ItemKind::large;
    bool canRemove = false;

    static ItemFacts of(const ReviewItem& item);
};

// The published items with their lookup by id: for an id that occurs more
// than once, the item that comes first in item order. It refers to the shared
// items and numbers them by their place in item order ("positions"), so a
// selection can mark them, a summary can walk them in item order, and byte
// totals can be added up without reading the items or hashing their paths again.
class ItemsByID {
public:
    ItemsByID() = default;
    // `items` in item order.
    explicit ItemsByID(ItemList items);
    // The same with each item's facts, in the same order.
    ItemsByID(ItemList items, const std::vector<ItemFacts>& facts);

    // The number of distinct ids.
    size_t size() const { return ids_.size(); }
    bool empty() const { return ids_.size() == 0; }
    bool contains(std::string_view id) const { return ids_.find(id).has_value(); }
    // The item with `id`; throws std::out_of_range when there is none.
    const ReviewItem& at(std::string_view id) const;
    // The position of the item `id` names; none when no item has it.
    std::optional<uint32_t> slot(std::string_view id) const { return ids_.find(id); }

    // Every item in item order, also those whose id an earlier item has.
    const ItemList& items() const { return *items_; }
    // The same list, shared: whoever holds it keeps every item alive without a reference of its own to each.
    const std::shared_ptr<const ItemList>& sharedItems() const { return items_; }
    const ItemRef& item(uint32_t position) const { return (*items_)[position]; }
    bool canRemove(uint32_t position) const { return canRemove_[position] != 0; }
    ItemKind kind(uint32_t position) const { return kinds_[position]; }
    // The number of the reclaim key (ReviewItem::reclaimKey) of a position, or of a text; keys are numbered densely.
    uint32_t reclaimKey(uint32_t position) const { return reclaimKey_[position]; }
    std::optional<uint32_t> reclaimKeyOf(std::string_view key) const { return reclaimKeys_.find(key); }
    size_t reclaimKeyCount() const { return reclaimKeys_.size(); }

    // The positions of items whose id an earlier item has, each with the position of that first item.
    const std::vector<std::pair<uint32_t, uint32_t>>& repeatedIDs() const { return repeats_; }

    // reclaimableBytes of the items at `positions`, in their order.
    int64_t reclaimableBytes(const std::vector<uint32_t>& positions) const;

private:
    std::shared_ptr<const ItemList> items_ = std::make_shared<const ItemList>();
    StringIndex ids_;
    StringIndex reclaimKeys_;
    std::vector<uint8_t> canRemove_;
    std::vector<ItemKind> kinds_;
    std::vector<uint32_t> reclaimKey_;
    std::vector<SizeEntry> sizes_;
    std::vector<std::pair<uint32_t, uint32_t>> repeats_;
};

}  // namespace sparvel
