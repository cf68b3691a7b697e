/*
 * Adds up the bytes that removing items would free, and picks the newest item of a list. The
 * public sums share one template, which drops items with a repeated reclaim key and leaves clone
 * sharing to uniqueAllocatedBytes. The group total builds on that sum and on the newest-item
 * lookup.
 */
#include "ItemTotals.h"

#include <algorithm>
#include <unordered_set>

#include "CloneSizes.h"

namespace sparvel::ItemTotals {
namespace {

// These overloads let one template read values, shared references and raw pointers; the last two
// are dereferenced unchecked, so none may be null.
const ReviewItem& itemOf(const ReviewItem& item) { return item; }
const ReviewItem& itemOf(const ItemRef& item) { return *item; }
const ReviewItem& itemOf(const ReviewItem* item) { return *item; }

template <class Items>
int64_t reclaimableBytesOf(const Items& items) {
    std::unordered_set<std::string_view> seen;
    seen.reserve(items.size());
    std::vector<SizeEntry> entries;
    entries.reserve(items.size());
    for (const auto& element : items) {
        const ReviewItem& item = itemOf(element);
        if (seen.insert(item.reclaimKey()).second) entries.push_back({item.bytes, item.sharedBytes, item.cloneID});
    }
    return uniqueAllocatedBytes(entries);
}

}  // namespace

int64_t reclaimableBytes(const ItemList& items) {
    return reclaimableBytesOf(items);
}

int64_t reclaimableBytes(const std::vector<ReviewItem>& items) {
    return reclaimableBytesOf(items);
}

int64_t reclaimableBytes(const std::vector<const ReviewItem*>& items) {
    return reclaimableBytesOf(items);
}

std::optional<size_t> newestIndex(const ItemList& items) {
    if (items.empty()) return std::nullopt;
    size_t newest = 0;
    // Only a strictly later date wins, so dates 3, 5, 5 give index 1.
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i]->date > items[newest]->date) newest = i;
    return newest;
}

const ReviewItem* newestItem(const ItemList& items) {
    auto index = newestIndex(items);
    return index ? items[*index].get() : nullptr;
}

int64_t groupBytes(ItemKind kind, const ItemList& items) {
    const int64_t bytes = reclaimableBytes(items);
    const ReviewItem* newest = newestItem(items);
    if (kind != ItemKind::duplicates || !newest) return bytes;
    // The newest copy comes off at its full bytes, not at its share of the deduplicated sum, so
    // the difference can fall below zero.
    return std::max<int64_t>(0, bytes - newest->bytes);
}

}  // namespace sparvel::ItemTotals
