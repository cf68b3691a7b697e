#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "ItemsByID.h"
#include "ReviewItem.h"
#include "SelectionRules.h"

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
    // The one-click clean-up set of these lists, when prepared with them.
    std::optional<Clutter> clutter;

    // `groups` are the groups published with the items: the newest copy of
    // each set of identical files is kept, so it counts in no total.
    static PreparedItems of(ItemList items, const GroupsByKind& groups);
    // The same with the clean-up set, which the home screen reads as soon as a scan's results are in.
    static PreparedItems withClutter(ItemList items, const GroupsByKind& groups);
};

}  // namespace sparvel
