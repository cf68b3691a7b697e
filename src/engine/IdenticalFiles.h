#pragma once
#include <map>
#include <string>
#include <vector>

#include "CancellationFlag.h"
#include "Candidate.h"

namespace sparvel {

// Identical files among the pool, groups of at least two, oldest first;
// empty when cancelled.
std::vector<Candidate> findDuplicates(const std::vector<Candidate>& pool, const CancellationFlag* cancel);

// Versions among the map's lists of 2 to 8 members; empty when cancelled.
std::vector<Candidate> findVersions(const std::map<std::string, std::vector<Candidate>>& versionMap,
                                    const CancellationFlag* cancel);

}  // namespace sparvel
