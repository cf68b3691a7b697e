#include "PreparedItems.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "ItemTotals.h"
#include "LargestFirst.h"

namespace sparvel {
namespace {

// The positions whose bytes count: all but the newest copy of each set of
// identical files. Items are matched with the kept ids through the lookup:
// the first item of each id, then every later item with the same id.
std::vector<uint8_t> keptPositions(const ItemsByID& byID, const GroupsByKind& groups) {
    std::vector<uint8_t> kept(byID.items().size(), 0);
    for (const ItemGroup& group : groupsOf(groups, ItemKind::duplicates))
        if (const ReviewItem* newest = ItemTotals::newestItem(group.items))
            if (auto position = byID.slot(newest->id)) kept[*position] = 1;
    for (const auto& [position, first] : byID.repeatedIDs()) kept[position] = kept[first];
    return kept;
}

void addTotals(PreparedItems& prepared, const GroupsByKind& groups) {
    const ItemsByID& byID = prepared.byID;
    const std::vector<uint8_t> kept = keptPositions(byID, groups);
    std::map<ItemKind, std::vector<uint32_t>> countedByKind;
    std::vector<uint32_t> counted;
    counted.reserve(byID.items().size());
    for (uint32_t position = 0; position < byID.items().size(); ++position) {
        std::vector<uint32_t>& ofKind = countedByKind[byID.kind(position)];
        if (kept[position]) continue;
        ofKind.push_back(position);
        counted.push_back(position);
    }
    for (const auto& [kind, positions] : countedByKind) prepared.bytesByKind[kind] = byID.reclaimableBytes(positions);
    prepared.totalBytes = byID.reclaimableBytes(counted);
}

}  // namespace

PreparedItems PreparedItems::of(ItemList items, const GroupsByKind& groups) {
    // What the lookup and the totals read of each item is gathered first, in
    // the order the items were made (which is their order in memory), so
    // neither the sort nor the lookup has to chase items scattered in sorted
    // order. The three lists that hold the items are copied in that order
    // too, then moved into place.
    const size_t count = items.size();
    std::vector<ItemFacts> facts;
    facts.reserve(count);
    struct SortKey {
        int64_t bytes;
        std::string_view id;
        uint32_t index;  // in `items`
    };
    std::vector<SortKey> keys;
    keys.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        facts.push_back(ItemFacts::of(*items[i]));
        keys.push_back({facts.back().size.bytes, facts.back().id, i});
    }
    std::stable_sort(keys.begin(), keys.end(), LargestFirst{});

    PreparedItems prepared;
    ItemList forList = items, forKinds = items;
    ItemList sorted(count);
    prepared.items.resize(count);
    std::vector<ItemFacts> sortedFacts(count);
    for (size_t k = 0; k < count; ++k) {
        const uint32_t index = keys[k].index;
        sorted[k] = std::move(items[index]);
        prepared.items[k] = std::move(forList[index]);
        sortedFacts[k] = facts[index];
        prepared.byKind[facts[index].kind].push_back(std::move(forKinds[index]));
    }
    keys = {};
    prepared.byID = ItemsByID(std::move(sorted), sortedFacts);
    addTotals(prepared, groups);
    return prepared;
}



PreparedItems PreparedItems::withClutter(ItemList items, const GroupsByKind& groups) {
    PreparedItems prepared = of(std::move(items), groups);
    prepared.clutter = SelectionRules::clutter(prepared.byKind, groups, prepared.byID);
    return prepared;
}

}  // namespace sparvel
