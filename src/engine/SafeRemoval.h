#pragma once
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "Candidate.h"

namespace sparvel {

struct TrashMoveResult {
    std::unordered_set<std::string> removed;  // candidate ids
    std::vector<std::string> failed;          // paths, in completion order
};

struct TrashDeleteResult {
    std::unordered_set<std::string> deleted;  // paths
    std::vector<std::string> failed;          // paths, in input order
};

// Moves the file to the Trash of the home folder `home` (the scanned one) only
// while it is provably the scanned file.
bool trashIfUnchanged(const Candidate& candidate, const std::string& home);

// trashIfUnchanged over all candidates in parallel, merged under a lock.
TrashMoveResult moveToTrash(const std::vector<Candidate>& candidates, const std::string& home);

// Deletes scanned items inside the Trash folder `trashFolder`, then removes
// folders the deletions left empty, never the Trash folder itself.
TrashDeleteResult deleteFromTrash(const std::vector<Candidate>& items, const std::string& trashFolder);

// For tests: called with a deleted item's path right before the folders it
// left empty are removed (to swap a folder, as another program might). An
// empty hook removes it.
void setBeforeTidyingHookForTesting(std::function<void(const std::string& deletedPath)> hook);

}  // namespace sparvel
