#pragma once
#include <cstdint>
#include <map>

#include "ItemsByID.h"
#include "ReviewItem.h"

namespace sparvel {

using BytesByKind = std::map<ItemKind, int64_t>;

// A new item list made ready to be published: sorted into item order, with
// its lookup by id, its lists by kind and its reclaimable totals. Pure, so a
// scan's results are prepared on a worker thread and the model only swaps
// them in on the main thread.
struct PreparedItems {
    ItemList items;  // in item order: larger bytes first, equal bytes by id
    ItemsByID byID;
    ItemsByKind byKind;
    BytesByKind bytesByKind;
    int64_t totalBytes = 0;

    // `groups` are the groups published with the items: the newest copy of
    // each set of identical files is kept, so it counts in no total.
    static PreparedItems of(ItemList items, const GroupsByKind& groups);
};

}  // namespace sparvel
