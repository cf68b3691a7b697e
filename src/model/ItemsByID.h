#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CloneSizes.h"
#include "ReviewItem.h"

namespace sparvel {

// The lookup of published items by id: for an id that occurs more than once,
// the item that comes first in item order. It refers to the shared items and
// numbers its entries in item order ("slots"), so a selection can mark them
// and a summary can walk them in item order and add up their bytes without
// reading the items themselves.
class ItemsByID {
public:
    ItemsByID() = default;
    // `items` in item order.
    explicit ItemsByID(const ItemList& items);

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool contains(std::string_view id) const { return slots_.contains(id); }
    // The item with `id`; throws std::out_of_range when there is none.
    const ReviewItem& at(std::string_view id) const;
    // The slot of `id`; none when no item has it.
    std::optional<uint32_t> slot(std::string_view id) const;
    const ItemRef& item(uint32_t slot) const { return entries_[slot]; }
    bool canRemove(uint32_t slot) const { return canRemove_[slot] != 0; }

    // reclaimableBytes of the items in `slots`, in their order.
    int64_t reclaimableBytes(const std::vector<uint32_t>& slots) const;

private:
    ItemList entries_;
    std::unordered_map<std::string_view, uint32_t> slots_;
    std::vector<uint8_t> canRemove_;
    std::vector<uint32_t> reclaimKey_;  // dense number of the entry's reclaim key
    std::vector<SizeEntry> sizes_;
    uint32_t reclaimKeys_ = 0;
};

}  // namespace sparvel
