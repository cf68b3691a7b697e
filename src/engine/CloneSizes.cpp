/*
 * Reads how much of a file's data is shared with clones, and totals sizes so that shared data
 * counts once per clone family. cacheGroups takes the clone identifier from each candidate as it
 * stands and reads nothing from disk, so readCloneData has to run first for shared parts to be
 * counted.
 */
#include "CloneSizes.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

#include "CloneAttributes.h"
#include "LargestFirst.h"

namespace sparvel {

namespace {

std::optional<CloneAttribute> cloneAttributeForBit(uint32_t attribute) {
    switch (attribute) {
        case privateSizeAttribute: return CloneAttribute::privateSize;
        case cloneIDAttribute: return CloneAttribute::cloneIdentifier;
        default: return std::nullopt;
    }
}

SizeEntry sizeEntry(const Candidate& candidate) {
    return {candidate.effectiveBytes(), candidate.sharedBytes(), candidate.cloneID};
}

// Candidates of `category` with a cache folder, grouped by exact folder path,
// groups in order of first appearance and files in the given order.
std::vector<CacheGroup> groupByCacheFolder(const std::vector<Candidate>& candidates, Category category) {
    std::vector<CacheGroup> groups;
    std::unordered_map<std::string, size_t> indexByFolder;
    for (const Candidate& candidate : candidates) {
        if (candidate.category != category || !candidate.cacheFolder) continue;
        // The map holds positions, not pointers, because growing the vector moves the groups. A
        // new folder gets the index that the next push_back fills.
        const auto [it, inserted] = indexByFolder.try_emplace(*candidate.cacheFolder, groups.size());
        if (inserted) groups.push_back(CacheGroup{*candidate.cacheFolder, {}, 0});
        groups[it->second].files.push_back(candidate);
    }
    return groups;
}

}  // namespace

std::optional<int64_t> extendedCommonAttribute(const std::string& path, uint32_t attribute) {
    const auto known = cloneAttributeForBit(attribute);
    if (!known) return std::nullopt;
    return readCloneAttribute(path, *known);
}

void readCloneData(Candidate& candidate) {
    candidate.privateBytes = extendedCommonAttribute(candidate.url, privateSizeAttribute);
    // Cleared before the early return, so a repeated read leaves no stale identifier.
    candidate.cloneID.reset();
    if (!candidate.privateBytes || *candidate.privateBytes >= candidate.stamp.allocated) return;
    if (const auto identifier = extendedCommonAttribute(candidate.url, cloneIDAttribute)) {
        // Keeps all 64 bits, so a negative value still gives a distinct identifier.
        candidate.cloneID = std::bit_cast<uint64_t>(*identifier);
    }
}

// Entries of one clone with bytes 10 and 20 and shared parts 100 and 80 give 10 + 20 + 100 = 130.
// An entry without an identifier or a positive shared part adds only its own bytes.
int64_t uniqueAllocatedBytes(const std::vector<SizeEntry>& entries) {
    int64_t total = 0;
    std::unordered_map<uint64_t, int64_t> largestSharedByClone;
    for (const SizeEntry& entry : entries) {
        total += entry.bytes;
        if (!entry.cloneID || entry.sharedBytes <= 0) continue;
        int64_t& largest = largestSharedByClone[*entry.cloneID];
        largest = std::max(largest, entry.sharedBytes);
    }
    for (const auto& [clone, shared] : largestSharedByClone) total += shared;
    return total;
}

std::vector<CacheGroup> cacheGroups(const std::vector<Candidate>& candidates, Category category) {
    std::vector<CacheGroup> groups = groupByCacheFolder(candidates, category);
    for (CacheGroup& group : groups) {
        std::vector<SizeEntry> entries;
        entries.reserve(group.files.size());
        for (const Candidate& file : group.files) entries.push_back(sizeEntry(file));
        group.bytes = uniqueAllocatedBytes(entries);
    }
    // Runs after every total is set, since the order depends on bytes.
    std::stable_sort(groups.begin(), groups.end(), [](const CacheGroup& a, const CacheGroup& b) {
        return largestFirst(a.bytes, a.id(), b.bytes, b.id());
    });
    return groups;
}

}  // namespace sparvel
