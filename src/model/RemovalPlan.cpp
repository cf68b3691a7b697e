/*
 * Turns a selection into separate removal steps, and turns what those steps report back into new
 * lists and a message. The plan is built first; once its steps have run, the outcome widens the
 * reported ids to every item on the same path. The groups are then rebuilt without those ids, and
 * the items are filtered against the rebuilt groups, so that order matters. Nothing here touches
 * the disk or changes its inputs.
 */
#include "RemovalPlan.h"

#include <algorithm>
#include <string_view>

#include "ByteCount.h"
#include "ItemTotals.h"

namespace sparvel {

RemovalPlan RemovalPlan::of(const ItemList& summaryItems, const std::vector<ItemGroup>& fullySelected) {
    std::unordered_set<std::string_view> keptPaths;
    for (const ItemGroup& group : fullySelected)
        if (const ReviewItem* newest = ItemTotals::newestItem(group.items))
            if (const std::string* path = newest->filePath()) keptPaths.insert(*path);

    RemovalPlan plan;
    std::unordered_set<std::string_view> movedPaths;
    for (const ItemRef& item : summaryItems) {
        // The path decides, not the id: if /b is the newest of a fully selected set, an item of
        // another kind that also points at /b stays out of the plan too.
        const std::string* path = item->filePath();
        if (path && keptPaths.contains(*path)) continue;
        plan.list.push_back(item);
        // Two list items on one path give a single move, since the second insert into movedPaths
        // fails. Both stay in the list, and the outcome marks them removed together.
        if (const auto* file = std::get_if<FileSource>(&item->source)) {
            const Candidate& candidate = file->candidate;
            if (candidate.category == Category::trash)
                plan.trashDeletions.push_back(candidate);
            else if (movedPaths.insert(candidate.url).second)
                plan.trashMoves.push_back(candidate);
        } else if (const auto* simulator = std::get_if<SimulatorSource>(&item->source)) {
            plan.udids.push_back(simulator->udid);
        } else if (std::holds_alternative<DemoSource>(item->source)) {
            plan.demoIDs.push_back(item->id);
        }
    }
    return plan;
}

RemovalPlan::Outcome RemovalPlan::outcome(std::unordered_set<std::string> removed, const ItemList& items) const {
    for (const std::string& id : demoIDs) removed.insert(id);

    // A file listed under several kinds leaves all of them at once.
    std::unordered_set<std::string_view> removedPaths;
    for (const ItemRef& item : items)
        if (removed.contains(item->id))
            if (const std::string* path = item->filePath()) removedPaths.insert(*path);
    // A second pass is needed because a sharing item may come earlier in the list: with x and y
    // both on /a and only y reported, x is found only now.
    for (const ItemRef& item : items)
        if (const std::string* path = item->filePath(); path && removedPaths.contains(*path)) removed.insert(item->id);

    Outcome outcome;
    ItemList removedItems;
    // Only planned items count towards the bytes; ids added because they share a path are gone as
    // well but were not part of the list.
    for (const ItemRef& item : list)
        if (removed.contains(item->id)) {
            removedItems.push_back(item);
            outcome.estimated = outcome.estimated || isEstimated(item->kind);
        }
    outcome.bytes = ItemTotals::reclaimableBytes(removedItems);
    outcome.movedToTrash = std::any_of(trashMoves.begin(), trashMoves.end(),
                                       [&removed](const Candidate& candidate) { return removed.contains(candidate.id()); });
    // Moved last, because the byte total and the Trash check above still read the set.
    outcome.removed = std::move(removed);
    return outcome;
}

GroupsByKind RemovalPlan::groupsWithout(const GroupsByKind& groups, const std::unordered_set<std::string>& removed) {
    GroupsByKind rebuilt;
    for (const auto& [kind, list] : groups) {
        std::vector<ItemGroup> kept;
        for (const ItemGroup& group : list) {
            ItemGroup remaining{group.id, group.kind, group.name, {}, 0};
            for (const ItemRef& item : group.items)
                if (!removed.contains(item->id)) remaining.items.push_back(item);
            // Three copies with one removed stay as a set of two; with two removed the last is no
            // copy of anything, and the set goes. Groups of other kinds may shrink to one item.
            if (remaining.items.empty() || (isCopyKind(kind) && remaining.items.size() == 1)) continue;
            remaining.bytes = ItemTotals::groupBytes(kind, remaining.items);
            kept.push_back(std::move(remaining));
        }
        if (!kept.empty()) rebuilt[kind] = std::move(kept);
    }
    return rebuilt;
}

// Expects the groups already rebuilt by groupsWithout; with the old ones, a copy left alone would
// still count as grouped and stay listed.
ItemList RemovalPlan::remainingItems(const ItemList& items, const std::unordered_set<std::string>& removed,
                                     const GroupsByKind& groups) {
    // A copy that lost all its partners is no longer shown.
    std::unordered_set<std::string_view> groupedCopies;
    for (ItemKind kind : copyKinds)
        for (const ItemGroup& group : groupsOf(groups, kind))
            for (const ItemRef& item : group.items) groupedCopies.insert(item->id);
    ItemList remaining;
    for (const ItemRef& item : items) {
        if (removed.contains(item->id)) continue;
        if (isCopyKind(item->kind) && !groupedCopies.contains(item->id)) continue;
        remaining.push_back(item);
    }
    return remaining;
}

// One file moved to the Trash is enough for the first wording, as its space is not free yet. With
// nothing removed and two skipped, the text is "Nothing was removed. 2 changed or inaccessible
// items were skipped."
std::string RemovalPlan::notice(const Outcome& outcome, int64_t skipped) {
    const std::string size = formatByteCount(outcome.bytes);
    std::string text;
    if (outcome.movedToTrash)
        text = "Moved " + size + " to the Trash. Empty the Trash to get the space back.";
    else if (outcome.removed.empty())
        text = "Nothing was removed.";
    else
        text = "Freed up " + std::string(outcome.estimated ? "\u2248 " : "") + size + ".";
    if (skipped > 0) {
        // Appended piece by piece: GCC 12 reports a false overlap (-Wrestrict) for `" " + std::to_string(...)`.
        text += ' ';
        text += std::to_string(skipped);
        text += skipped == 1 ? " changed or inaccessible item was skipped." : " changed or inaccessible items were skipped.";
    }
    return text;
}

}  // namespace sparvel
