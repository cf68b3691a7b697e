#include "CloneFamilies.h"

#include <unordered_set>

#include "CloneSizes.h"

namespace sparvel {

namespace {

// The clone identifier of a member that shares data with others; none when it
// shares nothing or the file system does not say.
std::optional<int64_t> sharingCloneID(const Candidate& member, AttributeReader readAttribute) {
    const auto privateSize = readAttribute(member.url, privateSizeAttribute);
    if (!privateSize || *privateSize >= member.stamp.allocated) return std::nullopt;
    return readAttribute(member.url, cloneIDAttribute);
}

}  // namespace

std::vector<Candidate> withoutLaterClones(const std::vector<Candidate>& members, AttributeReader readAttribute) {
    std::vector<Candidate> kept;
    std::unordered_set<int64_t> seen;
    for (const Candidate& member : members) {
        const auto clone = sharingCloneID(member, readAttribute);
        if (clone && !seen.insert(*clone).second) continue;
        kept.push_back(member);
    }
    return kept;
}

}  // namespace sparvel
