#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ReviewItem.h"

// Sums and lookups over lists of review items; pure functions of their arguments.
namespace sparvel::ItemTotals {

// Bytes freed by removing `items`: each reclaim key once (the first item with
// it stands for all), each clone family's shared part once. 0 for no items.
int64_t reclaimableBytes(const ItemList& items);
int64_t reclaimableBytes(const std::vector<ReviewItem>& items);
int64_t reclaimableBytes(const std::vector<const ReviewItem*>& items);

// The bytes a group of `kind` frees: `reclaimableBytes` of its items, less
// the newest copy's bytes for duplicates (that copy is kept), never below 0.
int64_t groupBytes(ItemKind kind, const ItemList& items);

// Index of the first item whose date is not earlier than any other's; none
// for an empty list.
std::optional<size_t> newestIndex(const ItemList& items);

// The newest item of `items` (as newestIndex); null for an empty list.
const ReviewItem* newestItem(const ItemList& items);

}  // namespace sparvel::ItemTotals
