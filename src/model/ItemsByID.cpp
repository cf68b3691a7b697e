/*
 * Builds columns beside one shared item list, so that a position leads to an item's flag, kind,
 * key number and size without reading the item. The constructor fills them in one walk over the
 * facts, numbering reclaim keys as it meets them; byte sums then need only positions.
 */
#include "ItemsByID.h"

#include <stdexcept>

namespace sparvel {

ItemFacts ItemFacts::of(const ReviewItem& item) {
    ItemFacts facts;
    facts.id = item.id;
    facts.reclaimKey = item.reclaimKey();
    facts.idHash = StringIndex::hashOf(facts.id);
    // Equal texts have equal hashes, so an item whose reclaim key is its id is hashed once.
    facts.reclaimKeyHash = facts.reclaimKey == facts.id ? facts.idHash : StringIndex::hashOf(facts.reclaimKey);
    facts.size = {item.bytes, item.sharedBytes, item.cloneID};
    facts.kind = item.kind;
    facts.canRemove = item.canRemove;
    return facts;
}

namespace {

std::vector<ItemFacts> factsOf(const ItemList& items) {
    std::vector<ItemFacts> facts;
    facts.reserve(items.size());
    for (const ItemRef& item : items) facts.push_back(ItemFacts::of(*item));
    return facts;
}

}  // namespace

// `items` is copied here, not moved, because factsOf reads it in the same call and the order of
// arguments is unspecified.
ItemsByID::ItemsByID(ItemList items) : ItemsByID(items, factsOf(items)) {}

// `facts` needs an entry for each item, as the loop indexes it unchecked.
ItemsByID::ItemsByID(ItemList items, const std::vector<ItemFacts>& facts)
    : items_(std::make_shared<const ItemList>(std::move(items))), ids_(items_->size()), reclaimKeys_(items_->size()) {
    const size_t count = items_->size();
    canRemove_.reserve(count);
    kinds_.reserve(count);
    reclaimKey_.reserve(count);
    sizes_.reserve(count);
    for (uint32_t position = 0; position < count; ++position) {
        const ItemFacts& item = facts[position];
        // For ids a, b, a the third insert answers 0, and the pair (2, 0) is recorded.
        if (uint32_t first = ids_.insert(item.id, item.idHash, position); first != position)
            repeats_.emplace_back(position, first);
        canRemove_.push_back(item.canRemove ? 1 : 0);
        kinds_.push_back(item.kind);
        // The number offered is the count of keys so far: keys x, y, x get 0, 1, 0.
        reclaimKey_.push_back(reclaimKeys_.insert(item.reclaimKey, item.reclaimKeyHash,
                                                  static_cast<uint32_t>(reclaimKeys_.size())));
        sizes_.push_back(item.size);
    }
}

const ReviewItem& ItemsByID::at(std::string_view id) const {
    auto position = ids_.find(id);
    if (!position) throw std::out_of_range("no item with this id");
    return *(*items_)[*position];
}

int64_t ItemsByID::reclaimableBytes(const std::vector<uint32_t>& positions) const {
    // Dense key numbers let one bit per key stand in for a hash set.
    std::vector<bool> seen(reclaimKeys_.size(), false);
    std::vector<SizeEntry> entries;
    entries.reserve(positions.size());
    for (uint32_t position : positions) {
        uint32_t key = reclaimKey_[position];
        if (seen[key]) continue;
        seen[key] = true;
        entries.push_back(sizes_[position]);
    }
    return uniqueAllocatedBytes(entries);
}

}  // namespace sparvel
