#pragma once
#include <map>
#include <string>
#include <vector>

#include "CancellationFlag.h"
#include "Candidate.h"
#include "VersionMap.h"

namespace sparvel {

// The lengths of a version key's list that can hold versions.
inline constexpr size_t minimumVersions = 2;
inline constexpr size_t maximumVersions = 8;

// Identical files among the pool, groups of at least two, oldest first;
// empty when cancelled.
std::vector<Candidate> findDuplicates(const std::vector<Candidate>& pool, const CancellationFlag* cancel);

// Digests of pool members computed before the search, by position in the
// pool (none where not computed; a computed digest is none when the file
// could not be read). Lists may be shorter than the pool.
struct KnownDigests {
    std::vector<std::optional<std::optional<std::string>>> partial;
    std::vector<std::optional<std::optional<std::string>>> whole;
};

// The same search, taking the digests already known instead of reading again.
std::vector<Candidate> findDuplicates(const std::vector<Candidate>& pool, const CancellationFlag* cancel,
                                      const KnownDigests& known);

// Versions among the map's lists of 2 to 8 members; empty when cancelled.
std::vector<Candidate> findVersions(const std::map<std::string, std::vector<Candidate>>& versionMap,
                                    const CancellationFlag* cancel);

// The same search over the lists of a map, given in key order (lists of
// other lengths are passed over, as in the map).
std::vector<Candidate> findVersions(const std::vector<VersionList>& lists, const CancellationFlag* cancel);

}  // namespace sparvel
