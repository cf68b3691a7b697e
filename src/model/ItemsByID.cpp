#include "ItemsByID.h"

#include <stdexcept>


namespace sparvel {

ItemsByID::ItemsByID(const ItemList& items) {
    entries_.reserve(items.size());
    slots_.reserve(items.size());
    for (const ItemRef& item : items)
        if (slots_.try_emplace(item->id, static_cast<uint32_t>(entries_.size())).second) entries_.push_back(item);
    canRemove_.reserve(entries_.size());
    reclaimKey_.reserve(entries_.size());
    sizes_.reserve(entries_.size());
    std::unordered_map<std::string_view, uint32_t> keys;
    keys.reserve(entries_.size());
    for (const ItemRef& item : entries_) {
        canRemove_.push_back(item->canRemove ? 1 : 0);
        sizes_.push_back({item->bytes, item->sharedBytes, item->cloneID});
        reclaimKey_.push_back(keys.try_emplace(item->reclaimKey(), static_cast<uint32_t>(keys.size())).first->second);
    }
    reclaimKeys_ = static_cast<uint32_t>(keys.size());
}

const ReviewItem& ItemsByID::at(std::string_view id) const {
    return *entries_[slots_.at(id)];
}

std::optional<uint32_t> ItemsByID::slot(std::string_view id) const {
    auto found = slots_.find(id);
    return found == slots_.end() ? std::nullopt : std::optional<uint32_t>(found->second);
}

int64_t ItemsByID::reclaimableBytes(const std::vector<uint32_t>& slots) const {
    std::vector<bool> seen(reclaimKeys_, false);
    std::vector<SizeEntry> entries;
    entries.reserve(slots.size());
    for (uint32_t slot : slots) {
        uint32_t key = reclaimKey_[slot];
        if (seen[key]) continue;
        seen[key] = true;
        entries.push_back(sizes_[slot]);
    }
    return uniqueAllocatedBytes(entries);
}

}  // namespace sparvel
