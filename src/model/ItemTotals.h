#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ReviewItem.h"

// Sums and lookups over lists of review items; pure functions of their arguments.
namespace sparvel::ItemTotals {

// The value by which two items count as one: the file's path for a file or a
// demo item with a URL, otherwise the item's id.
std::string reclaimKey(const ReviewItem& item);

// Bytes freed by removing `items`: each reclaim key once (the first item with
// it stands for all), each clone family's shared part once. 0 for no items.
int64_t reclaimableBytes(const std::vector<ReviewItem>& items);
int64_t reclaimableBytes(const std::vector<const ReviewItem*>& items);

// Index of the first item whose date is not earlier than any other's; none
// for an empty list.
std::optional<size_t> newestIndex(const std::vector<ReviewItem>& items);

}  // namespace sparvel::ItemTotals
