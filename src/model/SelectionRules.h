#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "ItemsByID.h"
#include "ReviewItem.h"

namespace sparvel {

using Selection = std::unordered_set<std::string>;

// The summary of the selection: the selected removable known items, largest
// first, their reclaimable bytes, whether an estimated kind is among them,
// and the selection generation it was built at.
struct SelectionSummary {
    int64_t generation = 0;
    // The items of the lookup it was built from, alive as long as the summary is current.
    std::vector<const ReviewItem*> items;
    int64_t bytes = 0;
    bool hasEstimates = false;
    std::vector<uint32_t> positions;  // the items' positions in the lookup
};

// The one-click clean-up set and its reclaimable bytes.
struct Clutter {
    ItemList items;
    int64_t bytes = 0;
    // Where each item's id stands in the lookup it was built with (none for an unknown id).
    std::vector<std::optional<uint32_t>> positions;
};

// The selection's rules over published items; pure functions of their arguments.
namespace SelectionRules {

// The summary of the lookup's items whose positions are marked (only the
// first item of an id is ever marked); the lookup is in item order, so
// walking it in order yields them largest first.
SelectionSummary summary(const ItemsByID& items, const std::vector<uint8_t>& marked, int64_t generation);

// A clutter kind's removable items in their order, less the newest item of
// each of the kind's groups when the kind is a copy kind.
ItemList clutterItems(ItemKind kind, const ItemList& kindItems, const std::vector<ItemGroup>& kindGroups);
// The clutter items of the ten clutter kinds, in their fixed order.
Clutter clutter(const ItemsByKind& itemsByKind, const GroupsByKind& groupsByKind, const ItemsByID& lookup);
// True when `clutter` is not empty, the selection holds at least as many ids
// and every one of its ids is selected; `marked` are the lookup's positions
// of selected ids.
bool clutterSelected(const Clutter& clutter, const Selection& selection, const std::vector<uint8_t>& marked);
// The ids selectClutter first takes out of the selection: the newest of
// each duplicates set, then of each versions set, in their stored order.
std::vector<std::string> newestCopyIDs(const GroupsByKind& groupsByKind);

// selectAllButNewest: the id of the group's newest item (deselected) and the
// other items (selected); none for an empty group.
struct AllButNewest {
    std::string newestID;
    ItemList others;
};
std::optional<AllButNewest> allButNewest(const ItemGroup& group);

// The duplicates and versions sets all of whose items' paths are among the
// summary's items' paths (matched by path: a file selected under another
// kind counts), duplicates first, each kind in stored order.
std::vector<ItemGroup> fullySelectedGroups(const SelectionSummary& summary, const ItemsByID& items,
                                           const GroupsByKind& groupsByKind);

}  // namespace SelectionRules
}  // namespace sparvel
