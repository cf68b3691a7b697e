#include "ItemTotals.h"

#include <unordered_set>

#include "CloneSizes.h"

namespace sparvel::ItemTotals {

std::string reclaimKey(const ReviewItem& item) {
    if (auto path = item.fileURL()) return *path;
    return item.id;
}

namespace {

const ReviewItem& itemOf(const ReviewItem& item) { return item; }
const ReviewItem& itemOf(const ReviewItem* item) { return *item; }

template <class Items>
int64_t reclaimableBytesOf(const Items& items) {
    std::unordered_set<std::string> seen;
    std::vector<SizeEntry> entries;
    entries.reserve(items.size());
    for (const auto& element : items) {
        const ReviewItem& item = itemOf(element);
        if (seen.insert(reclaimKey(item)).second) entries.push_back({item.bytes, item.sharedBytes, item.cloneID});
    }
    return uniqueAllocatedBytes(entries);
}

}  // namespace

int64_t reclaimableBytes(const std::vector<ReviewItem>& items) {
    return reclaimableBytesOf(items);
}

int64_t reclaimableBytes(const std::vector<const ReviewItem*>& items) {
    return reclaimableBytesOf(items);
}

std::optional<size_t> newestIndex(const std::vector<ReviewItem>& items) {
    if (items.empty()) return std::nullopt;
    size_t newest = 0;
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i].date > items[newest].date) newest = i;
    return newest;
}

}  // namespace sparvel::ItemTotals
