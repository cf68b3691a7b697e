#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ItemsByID.h"
#include "ReviewItem.h"
#include "SelectionRules.h"

namespace sparvel {

// The selection: the ids of the items the user means to remove, a mark for
// each entry of the item lookup, the generation that dates the cached
// summary, and the cached one-click clean-up set. It reads the results it is
// given (the model's own, which outlive it) and writes nothing else. Every
// write of the set is counted in the generation; `changed` announces it:
// always for an update in place, for a whole new set only when it differs.
// Items that cannot be removed are never added. Main thread only.
class ItemSelection {
public:
    // An id of an item that can be removed, with where it stands in the
    // lookup (as its `slot` says), so many of them change the selection
    // without hashing each id a second time.
    struct PlacedID {
        const std::string* id = nullptr;
        std::optional<uint32_t> position;
    };

    ItemSelection(const ItemsByID& byID, const ItemsByKind& byKind, const GroupsByKind& groups,
                  std::function<void()> changed);

    const Selection& ids() const { return ids_; }
    int64_t generation() const { return generation_; }
    bool contains(const std::string& id) const { return ids_.contains(id); }
    // Whether the lookup's entry at `position` is selected.
    bool containsAt(uint32_t position) const { return marks_[position] != 0; }
    bool hasClutterCache() const { return clutterCache_.has_value(); }

    // A write of a whole set.
    void assign(Selection value);
    // An update in place; `change` may change anything.
    void update(const std::function<void(Selection&)>& change);
    void toggle(const ReviewItem& item);  // nothing at all for an item that cannot be removed
    void setSelected(const ItemList& items, bool selected);
    void setSelected(const std::vector<ReviewItem>& items, bool selected);
    void setSelected(const std::vector<PlacedID>& ids, bool selected);
    void deselect(const std::vector<std::string>& ids);
    void selectAllButNewest(const ItemGroup& group);  // the newest item deselected, the rest selected
    void selectClutter(bool selected);

    // The lookup was replaced: the marks are read again, the write counted,
    // and both clean-up sets (cached and prepared) dropped.
    void lookupReplaced();
    // The kind lists were replaced: the cached clean-up set is dropped and
    // `prepared`, made with the new lists, is kept for the first read.
    void listsReplaced(std::optional<Clutter> prepared);
    // The groups were replaced: a prepared clean-up set no longer holds.
    void groupsReplaced();

    // The summary, rebuilt when the generation moved on.
    const SelectionSummary& summary();
    // The one-click clean-up set, cached until the next write of the lookup or the lists.
    const Clutter& clutter();
    bool clutterSelected();
    // Selected Trash items and simulators: deleted for good, not moved to the Trash.
    ItemList selectedPermanentItems();
    // Sets of copies whose every file (matched by path) is selected.
    std::vector<ItemGroup> fullySelectedGroups();

private:
    template <class Items, class IDOf>
    void change(const Items& items, IDOf idOf, bool selected);
    template <class Items, class IDOf, class PositionOf>
    void change(const Items& items, IDOf idOf, PositionOf positionOf, bool selected);
    void mark();

    const ItemsByID& byID_;
    const ItemsByKind& byKind_;
    const GroupsByKind& groups_;
    std::function<void()> changed_;
    Selection ids_;
    std::vector<uint8_t> marks_;  // per position of the lookup: the first item of a selected id
    int64_t generation_ = 0;
    std::optional<SelectionSummary> summary_;
    std::optional<Clutter> clutterCache_;
    // The clean-up set of the current lists, prepared with them off the main
    // thread; the cache takes it on the first read. Dropped by any write of
    // the lists or groups it was made from.
    std::optional<Clutter> preparedClutter_;
};

}  // namespace sparvel
