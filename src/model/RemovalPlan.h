#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "Candidate.h"
#include "ReviewItem.h"

namespace sparvel {

// What removing the selection does, apart from the blocking steps themselves:
// which items go and how (moved to the Trash, deleted inside it, simulators
// deleted), what remains of the items and groups afterwards, and the notice
// that reports it. Pure values and functions; the model runs the steps.
struct RemovalPlan {
    ItemList list;                          // the items to remove, in summary order
    std::vector<Candidate> trashMoves;      // files to move to the Trash, each path once
    std::vector<Candidate> trashDeletions;  // files already in the Trash, in order
    std::vector<std::string> udids;         // simulators to delete, in order
    std::vector<std::string> demoIDs;       // demo items: removed without touching the disk

    // The plan for the selection summary's items: the newest item of every
    // fully selected set of copies is kept (matched by path); the rest is
    // split by where it goes. Photos take part in no step.
    static RemovalPlan of(const ItemList& summaryItems, const std::vector<ItemGroup>& fullySelected);

    // What went, once the steps have run.
    struct Outcome {
        std::unordered_set<std::string> removed;  // ids of items that are gone, shared paths included
        int64_t bytes = 0;                        // reclaimable bytes of the removed list items
        bool estimated = false;                   // a removed list item is of an estimated kind
        bool movedToTrash = false;                // at least one file was moved to the Trash
    };
    // `removed` holds the ids the steps reported; the demo items are added,
    // then every item of `items` that shares a path with a removed one.
    Outcome outcome(std::unordered_set<std::string> removed, const ItemList& items) const;

    // The groups without the removed items: emptied groups and sets of copies
    // left with one item are dropped, the bytes of the rest recomputed.
    static GroupsByKind groupsWithout(const GroupsByKind& groups, const std::unordered_set<std::string>& removed);
    // The items without the removed ones and without copies that no group of `groups` holds any more.
    static ItemList remainingItems(const ItemList& items, const std::unordered_set<std::string>& removed,
                                   const GroupsByKind& groups);
    // The notice that reports the outcome; `skipped` counts what was asked to go and did not.
    static std::string notice(const Outcome& outcome, int64_t skipped);
};

}  // namespace sparvel
