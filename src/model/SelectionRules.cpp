/*
 * Works out what a selection means for the published items: its summary, the clean-up set, the
 * newest copies, and the copy groups that are selected whole. Items are mostly addressed by their
 * position in an ItemsByID lookup, so a mark is one byte to test instead of a string to hash.
 * Positions and marks therefore mean something only together with the lookup they were made from.
 * The clean-up set and the groups are compared with a selection separately, after they are built.
 */
#include "SelectionRules.h"

#include <algorithm>
#include <string_view>

#include "ItemTotals.h"

namespace sparvel::SelectionRules {
SelectionSummary summary(const ItemsByID& items, const std::vector<uint8_t>& marked, int64_t generation) {
    SelectionSummary built;
    built.generation = generation;
    for (uint32_t position = 0; position < marked.size(); ++position)
        if (marked[position] && items.canRemove(position)) built.positions.push_back(position);
    built.items.reserve(built.positions.size());
    // `items` and `positions` stay parallel, the same index naming the same item in both;
    // fullySelectedGroups relies on it. The pointers own nothing.
    for (uint32_t position : built.positions) built.items.push_back(items.item(position).get());
    built.bytes = items.reclaimableBytes(built.positions);
    built.hasEstimates = std::any_of(built.positions.begin(), built.positions.end(),
                                     [&items](uint32_t position) { return isEstimated(items.kind(position)); });
    return built;
}

ItemList clutterItems(ItemKind kind, const ItemList& kindItems, const std::vector<ItemGroup>& kindGroups) {
    // The views point into the ids of items that `kindGroups` holds, so no id is copied. For a
    // kind that is not a copy kind the set stays empty and only canRemove filters.
    std::unordered_set<std::string_view> newestIDs;
    if (isCopyKind(kind))
        for (const ItemGroup& group : kindGroups)
            if (const ReviewItem* newest = ItemTotals::newestItem(group.items)) newestIDs.insert(newest->id);
    ItemList items;
    // Matching is by id across all the groups: with groups {a, b} and {b, c} whose newest are a
    // and b, only c can be returned.
    for (const ItemRef& item : kindItems)
        if (item->canRemove && !newestIDs.contains(item->id)) items.push_back(item);
    return items;
}

Clutter clutter(const ItemsByKind& itemsByKind, const GroupsByKind& groupsByKind, const ItemsByID& lookup) {
    Clutter built;
    for (ItemKind kind : clutterKinds) {
        ItemList items = clutterItems(kind, itemsOf(itemsByKind, kind), groupsOf(groupsByKind, kind));
        built.items.insert(built.items.end(), items.begin(), items.end());
    }
    built.bytes = ItemTotals::reclaimableBytes(built.items);
    built.positions.reserve(built.items.size());
    // One entry per item, even for an unknown id, so that clutterSelected can walk both lists with
    // one index.
    for (const ItemRef& item : built.items) built.positions.push_back(lookup.slot(item->id));
    return built;
}

bool clutterSelected(const Clutter& clutter, const Selection& selection, const std::vector<uint8_t>& marked) {
    // Without the check for empty clutter, the loop below would find nothing unselected and answer
    // true. With 8 clutter items and 5 selected ids the answer is false before any item is looked
    // at.
    if (clutter.items.empty() || selection.size() < clutter.items.size()) return false;
    for (size_t i = 0; i < clutter.items.size(); ++i) {
        const std::optional<uint32_t>& position = clutter.positions[i];
        // A position inside `marked` is settled by its byte; an unknown id, or a position past the
        // end of `marked`, is looked up in the selection by its text.
        bool selected = position && *position < marked.size() ? marked[*position] != 0
                                                               : selection.contains(clutter.items[i]->id);
        if (!selected) return false;
    }
    return true;
}

std::vector<std::string> newestCopyIDs(const GroupsByKind& groupsByKind) {
    std::vector<std::string> ids;
    for (ItemKind kind : copyKinds)
        for (const ItemGroup& group : groupsOf(groupsByKind, kind))
            if (const ReviewItem* newest = ItemTotals::newestItem(group.items)) ids.push_back(newest->id);
    return ids;
}

std::optional<AllButNewest> allButNewest(const ItemGroup& group) {
    const ReviewItem* newest = ItemTotals::newestItem(group.items);
    if (!newest) return std::nullopt;
    AllButNewest result{newest->id, {}};
    for (const ItemRef& item : group.items)
        if (item->id != result.newestID) result.others.push_back(item);
    return result;
}

std::vector<ItemGroup> fullySelectedGroups(const SelectionSummary& summary, const ItemsByID& items,
                                           const GroupsByKind& groupsByKind) {
    // Paths are matched through the numbers of the reclaim keys, which for a file are its path.
    std::vector<uint8_t> selectedPaths(items.reclaimKeyCount(), 0);
    for (size_t i = 0; i < summary.positions.size(); ++i)
        if (summary.items[i]->filePath()) selectedPaths[items.reclaimKey(summary.positions[i])] = 1;
    std::vector<ItemGroup> full;
    for (ItemKind kind : copyKinds)
        for (const ItemGroup& group : groupsOf(groupsByKind, kind)) {
            // One item without a file path, or with a path the lookup has no key for, is enough to
            // leave its group out.
            bool all = std::all_of(group.items.begin(), group.items.end(), [&](const ItemRef& item) {
                const std::string* path = item->filePath();
                if (!path) return false;
                auto key = items.reclaimKeyOf(*path);
                return key && selectedPaths[*key];
            });
            if (all) full.push_back(group);
        }
    return full;
}

}  // namespace sparvel::SelectionRules
