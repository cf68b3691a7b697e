/*
 * Keeps the set of selected ids in step with one mark per lookup position, so a row can be tested
 * by index instead of by hash. Every write changes both, raises the generation and, where the
 * selection itself was written, calls `changed_`. The summary is rebuilt when its generation is
 * behind, while the clean-up set is dropped by the calls that report replaced results. After the
 * lookup is replaced, `lookupReplaced` has to run before positions are used again, because marks
 * are sized and placed by the lookup.
 */
#include "ItemSelection.h"

#include <array>
#include <utility>

#include "ThreadHandOff.h"

namespace sparvel {
namespace {

const std::string& pointedID(const std::string* id) { return *id; }

}  // namespace

ItemSelection::ItemSelection(const ItemsByID& byID, const ItemsByKind& byKind, const GroupsByKind& groups,
                             std::function<void()> changed)
    : byID_(byID), byKind_(byKind), groups_(groups), changed_(std::move(changed)) {}

// The comparison comes before the move, which empties `value`. An equal set still counts as a
// write, though it is not announced.
void ItemSelection::assign(Selection value) {
    const bool differs = ids_ != value;
    ids_ = std::move(value);
    mark();
    ++generation_;
    if (differs) changed_();
}

void ItemSelection::update(const std::function<void(Selection&)>& change) {
    change(ids_);
    mark();
    ++generation_;
    changed_();
}

// For ids without a known position: each one is looked up, at the cost of a second hash.
template <class Items, class IDOf>
void ItemSelection::change(const Items& items, IDOf idOf, bool selected) {
    change(items, idOf, [this, &idOf](const auto& element) { return byID_.slot(idOf(element)); }, selected);
}

template <class Items, class IDOf, class PositionOf>
void ItemSelection::change(const Items& items, IDOf idOf, PositionOf positionOf, bool selected) {
    if (selected) ids_.reserve(ids_.size() + std::size(items));
    for (const auto& element : items) {
        const std::string& id = idOf(element);
        if (selected)
            ids_.insert(id);
        else
            ids_.erase(id);
        // An id the lookup does not hold still enters the set, only without a mark. The position
        // is not checked against the size of `marks_`.
        if (auto entry = positionOf(element)) marks_[*entry] = selected;
    }
    ++generation_;
    // Announced once per batch, even when the batch is empty or changed nothing.
    changed_();
}

void ItemSelection::mark() {
    marks_.assign(byID_.items().size(), 0);
    for (const std::string& id : ids_)
        if (auto entry = byID_.slot(id)) marks_[*entry] = 1;
}

void ItemSelection::toggle(const ReviewItem& item) {
    if (!item.canRemove) return;
    change(std::array{&item.id}, pointedID, !ids_.contains(item.id));
}

void ItemSelection::setSelected(const ItemList& items, bool selected) {
    std::vector<const std::string*> ids;
    ids.reserve(items.size());
    for (const ItemRef& item : items)
        if (item->canRemove) ids.push_back(&item->id);
    change(ids, pointedID, selected);
}

void ItemSelection::setSelected(const std::vector<ReviewItem>& items, bool selected) {
    std::vector<const std::string*> ids;
    for (const ReviewItem& item : items)
        if (item.canRemove) ids.push_back(&item.id);
    change(ids, pointedID, selected);
}

// `canRemove` is not tested here, so the caller must leave out items that cannot be removed.
void ItemSelection::setSelected(const std::vector<PlacedID>& ids, bool selected) {
    change(
        ids, [](const PlacedID& placed) -> const std::string& { return *placed.id; },
        [](const PlacedID& placed) { return placed.position; }, selected);
}

void ItemSelection::deselect(const std::vector<std::string>& ids) {
    change(ids, [](const std::string& id) -> const std::string& { return id; }, false);
}

// Two separate writes, so listeners are told twice and first see the newest item deselected.
void ItemSelection::selectAllButNewest(const ItemGroup& group) {
    auto split = SelectionRules::allButNewest(group);
    if (!split) return;
    deselect({split->newestID});
    setSelected(split->others, true);
}

void ItemSelection::selectClutter(bool selected) {
    // A copy, because each `deselect` below calls `changed_` before the list is used, and a
    // reference would dangle if the cache were dropped meanwhile.
    ItemList items = clutter().items;
    if (selected)
        for (const std::string& id : SelectionRules::newestCopyIDs(groups_)) deselect({id});
    setSelected(items, selected);
}

// Does not call `changed_`, since the ids stay the same and only their positions move.
void ItemSelection::lookupReplaced() {
    mark();
    ++generation_;
    releaseOffMainThread(std::exchange(clutterCache_, std::nullopt));
    releaseOffMainThread(std::exchange(preparedClutter_, std::nullopt));
}

void ItemSelection::listsReplaced(std::optional<Clutter> prepared) {
    // The clean-up set is read from the lists: one built from the lists being
    // replaced (read between the writes of a publish) must not outlive them.
    releaseOffMainThread(std::exchange(clutterCache_, std::nullopt));
    releaseOffMainThread(std::exchange(preparedClutter_, std::move(prepared)));
}

// Also drops a set just handed to `listsReplaced`, so the groups must be reported first for a
// prepared set to survive.
void ItemSelection::groupsReplaced() { releaseOffMainThread(std::exchange(preparedClutter_, std::nullopt)); }

const SelectionSummary& ItemSelection::summary() {
    if (summary_ && summary_->generation == generation_) return *summary_;
    summary_ = SelectionRules::summary(byID_, marks_, generation_);
    return *summary_;
}

const Clutter& ItemSelection::clutter() {
    // Taking the prepared set empties its slot, so it serves one read at most; without one the set
    // is computed here.
    if (!clutterCache_)
        clutterCache_ = preparedClutter_ ? *std::exchange(preparedClutter_, std::nullopt)
                                         : SelectionRules::clutter(byKind_, groups_, byID_);
    return *clutterCache_;
}

bool ItemSelection::clutterSelected() { return SelectionRules::clutterSelected(clutter(), ids_, marks_); }

ItemList ItemSelection::selectedPermanentItems() {
    ItemList permanent;
    for (uint32_t position : summary().positions) {
        ItemKind kind = byID_.kind(position);
        if (kind == ItemKind::trash || kind == ItemKind::simulators) permanent.push_back(byID_.item(position));
    }
    return permanent;
}

std::vector<ItemGroup> ItemSelection::fullySelectedGroups() {
    return SelectionRules::fullySelectedGroups(summary(), byID_, groups_);
}

}  // namespace sparvel
