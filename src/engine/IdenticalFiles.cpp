#include "IdenticalFiles.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <unordered_map>

#include "CloneFamilies.h"
#include "CloneSizes.h"
#include "ContentDigest.h"
#include "ParallelFor.h"
#include "Path.h"
#include "UnicodeText.h"

namespace sparvel {

namespace {

using Digest = std::optional<std::string>;
using Members = std::vector<size_t>;  // indices into the searched files


// Runs `job(i)` for every i in [0, count) in parallel, reading the flag
// before each job, so no job starts after a request. False when
// cancellation was requested.
template <typename Job>
bool parallelUnlessCancelled(size_t count, const CancellationFlag* cancel, Job&& job) {
    std::atomic<bool> cancelled{false};
    parallelFor(count, [&](size_t i) {
        if (cancelled.load(std::memory_order_relaxed)) return;
        if (cancellationRequested(cancel)) {
            cancelled.store(true, std::memory_order_relaxed);
            return;
        }
        job(i);
    });
    // A request during a job ends its reading early: what it found is incomplete.
    return !cancelled.load() && !cancellationRequested(cancel);
}

// Partial digests of `files[i]` for every i in `wanted`, written to `digests[i]`.
bool computePartialDigests(const std::vector<const Candidate*>& files, const Members& wanted,
                           const CancellationFlag* cancel, std::vector<Digest>& digests) {
    return parallelUnlessCancelled(wanted.size(), cancel, [&](size_t job) {
        const size_t file = wanted[job];
        digests[file] = contentDigest(files[file]->url, partialDigestLimit, false);
    });
}

// `members` grouped by equal digest: groups in order of first appearance,
// members in the given order. A member without a digest stays alone.
std::vector<Members> groupByDigest(const Members& members, const std::vector<Digest>& digests) {
    std::vector<Members> groups;
    std::unordered_map<std::string_view, size_t> groupOfDigest;
    for (size_t member : members) {
        const Digest& digest = digests[member];
        if (!digest) {
            groups.push_back({member});
            continue;
        }
        const auto [it, inserted] = groupOfDigest.try_emplace(*digest, groups.size());
        if (inserted) groups.emplace_back();
        groups[it->second].push_back(member);
    }
    return groups;
}

void forEachGroupOfTwoOrMore(const std::vector<Members>& groups, const std::function<void(const Members&)>& visit) {
    for (const Members& group : groups) {
        if (group.size() >= 2) visit(group);
    }
}

// Pool indices grouped by logical size, groups of at least two, the largest
// size first so that results come out in the same order on every run.
std::vector<Members> sizeGroups(const std::vector<Candidate>& pool) {
    std::unordered_map<int64_t, Members> bySize;
    std::vector<int64_t> sizes;
    for (size_t i = 0; i < pool.size(); ++i) {
        Members& members = bySize[pool[i].stamp.logicalSize];
        if (members.empty()) sizes.push_back(pool[i].stamp.logicalSize);
        members.push_back(i);
    }
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    std::vector<Members> groups;
    for (int64_t size : sizes) {
        if (bySize[size].size() >= 2) groups.push_back(std::move(bySize[size]));
    }
    return groups;
}

Members concatenated(const std::vector<Members>& groups) {
    Members all;
    for (const Members& group : groups) all.insert(all.end(), group.begin(), group.end());
    return all;
}

// The partial-digest groups of two or more: files that may be identical.
std::vector<Members> groupsAgreeingInTheirBeginning(const std::vector<Members>& groups,
                                                    const std::vector<Digest>& partial) {
    std::vector<Members> agreeing;
    for (const Members& group : groups)
        forEachGroupOfTwoOrMore(groupByDigest(group, partial), [&](const Members& same) { agreeing.push_back(same); });
    return agreeing;
}

// A piece of the whole-digest work: a set of alike files compared as they
// are read, each distinct content hashed once, or one file hashed alone.
struct WholeDigestJob {
    const Members* alike = nullptr;  // none: `member` alone
    size_t member = 0;
};

// Whole digests of every member of `alike`. A set whose digests are all
// unknown and that is small enough is compared and hashed once, as one job;
// the members of any other set are hashed each on their own, in parallel, so
// a large set of equal beginnings, or a set of a few large files whose
// digests were begun during the walk, does not wait on one thread. (The
// compare-and-hash-once read leaves a file alike to no other in its part of
// the set without a digest, so it cannot complete a partly known set.)
// Sets come largest files first, so the longest jobs start first.
bool computeWholeDigests(const std::vector<const Candidate*>& files, const std::vector<Members>& alike,
                         const KnownDigests& known, const CancellationFlag* cancel, std::vector<Digest>& digests) {
    const auto knownWhole = [&](size_t member) { return member < known.whole.size() && known.whole[member]; };
    std::vector<WholeDigestJob> jobs;
    for (const Members& group : alike) {
        if (group.size() <= maxComparedAtOnce && std::none_of(group.begin(), group.end(), knownWhole)) {
            jobs.push_back({&group, 0});
            continue;
        }
        for (size_t member : group) {
            if (knownWhole(member)) digests[member] = *known.whole[member];
            else jobs.push_back({nullptr, member});
        }
    }
    return parallelUnlessCancelled(jobs.size(), cancel, [&](size_t index) {
        const WholeDigestJob& job = jobs[index];
        if (!job.alike) {
            digests[job.member] = contentDigestUnless(files[job.member]->url, 0, true, cancel).value_or(Digest());
            return;
        }
        std::vector<std::string> urls;
        urls.reserve(job.alike->size());
        for (size_t member : *job.alike) urls.push_back(files[member]->url);
        std::vector<Digest> found = wholeDigestsOfAlike(urls, cancel);
        for (size_t k = 0; k < job.alike->size(); ++k) digests[(*job.alike)[k]] = std::move(found[k]);
    });
}

// One group of identical files: oldest first, later clones dropped, each kept
// member keyed by the whole digest; appended when two or more remain.
void appendIdenticalGroup(const std::vector<Candidate>& pool, const Members& group, const std::string& wholeDigest,
                          std::vector<Candidate>& result) {
    std::vector<Candidate> members;
    members.reserve(group.size());
    for (size_t member : group) members.push_back(pool[member]);
    std::stable_sort(members.begin(), members.end(),
                     [](const Candidate& a, const Candidate& b) { return a.modified < b.modified; });
    std::vector<Candidate> kept = withoutLaterClones(members, extendedCommonAttribute);
    if (kept.size() < 2) return;
    const SharedText key = wholeDigest;
    for (Candidate& member : kept) {
        member.duplicateKey = key;
        result.push_back(std::move(member));
    }
}

std::vector<const Candidate*> addresses(const std::vector<Candidate>& files) {
    std::vector<const Candidate*> result;
    result.reserve(files.size());
    for (const Candidate& file : files) result.push_back(&file);
    return result;
}

// True when all members have the same name apart from case in the same folder.
bool sameNameInSameFolder(const std::vector<Candidate>& members) {
    const std::string firstName = text::lowercased(lastPathComponent(members.front().url));
    const std::string firstParent = parentPath(members.front().url);
    return std::all_of(members.begin() + 1, members.end(), [&](const Candidate& member) {
        return text::equal(text::lowercased(lastPathComponent(member.url)), firstName) &&
               text::equal(parentPath(member.url), firstParent);
    });
}

bool isVersionListSize(size_t count) { return count >= minimumVersions && count <= maximumVersions; }

// The lists that could hold versions, as positions in the searched lists,
// and their members as indices into `files`.
struct VersionLists {
    std::vector<const Candidate*> files;
    std::vector<std::pair<size_t, Members>> lists;
};

VersionLists versionListsToCompare(const std::vector<VersionList>& lists) {
    VersionLists found;
    for (size_t list = 0; list < lists.size(); ++list) {
        const std::vector<Candidate>& members = lists[list].members;
        if (!isVersionListSize(members.size()) || sameNameInSameFolder(members)) continue;
        Members indices;
        for (const Candidate& member : members) {
            indices.push_back(found.files.size());
            found.files.push_back(&member);
        }
        found.lists.emplace_back(list, std::move(indices));
    }
    return found;
}

// Only the members of lists whose sizes all agree need their beginnings
// read: in any other list the size part of the strings already differs.
Members membersOfEquallySizedLists(const VersionLists& compared) {
    Members needed;
    for (const auto& [key, indices] : compared.lists) {
        const int64_t size = compared.files[indices.front()]->stamp.logicalSize;
        const bool equallySized = std::all_of(indices.begin(), indices.end(), [&](size_t i) {
            return compared.files[i]->stamp.logicalSize == size;
        });
        if (equallySized) needed.insert(needed.end(), indices.begin(), indices.end());
    }
    return needed;
}

// Size and beginning of a member; its path stands in for a digest it lacks.
std::string sizeAndBeginning(const Candidate& member, const Digest& partial) {
    return std::to_string(member.stamp.logicalSize) + "|" + (partial ? *partial : member.url);
}

bool allAlike(const std::vector<std::string>& values) {
    return std::all_of(values.begin(), values.end(),
                       [&](const std::string& value) { return text::equal(value, values.front()); });
}

}  // namespace

std::vector<Candidate> findDuplicates(const std::vector<Candidate>& pool, const CancellationFlag* cancel) {
    return findDuplicates(pool, cancel, KnownDigests{});
}

std::vector<Candidate> findDuplicates(const std::vector<Candidate>& pool, const CancellationFlag* cancel,
                                      const KnownDigests& known) {
    const std::vector<Members> groups = sizeGroups(pool);
    const std::vector<const Candidate*> files = addresses(pool);

    // The digests are computed ahead, in parallel; the groups are then formed
    // in order, exactly as if each group had read its files in turn.
    std::vector<Digest> partial(pool.size());
    std::vector<Digest> whole(pool.size());
    Members unknownBeginnings;
    for (size_t member : concatenated(groups)) {
        if (member < known.partial.size() && known.partial[member]) partial[member] = *known.partial[member];
        else unknownBeginnings.push_back(member);
    }
    if (!computePartialDigests(files, unknownBeginnings, cancel, partial)) return {};
    if (!computeWholeDigests(files, groupsAgreeingInTheirBeginning(groups, partial), known, cancel, whole)) return {};

    std::vector<Candidate> result;
    for (const Members& group : groups) {
        if (cancellationRequested(cancel)) return {};
        forEachGroupOfTwoOrMore(groupByDigest(group, partial), [&](const Members& sameBeginning) {
            forEachGroupOfTwoOrMore(groupByDigest(sameBeginning, whole), [&](const Members& identical) {
                appendIdenticalGroup(pool, identical, *whole[identical.front()], result);
            });
        });
    }
    return result;
}

std::vector<Candidate> findVersions(const std::vector<VersionList>& lists, const CancellationFlag* cancel) {
    const VersionLists compared = versionListsToCompare(lists);
    std::vector<Digest> partial(compared.files.size());
    if (!computePartialDigests(compared.files, membersOfEquallySizedLists(compared), cancel, partial)) return {};

    std::vector<Candidate> result;
    auto next = compared.lists.begin();
    for (size_t list = 0; list < lists.size(); ++list) {
        const auto& [key, members] = lists[list];
        if (!isVersionListSize(members.size())) continue;
        if (cancellationRequested(cancel)) return {};
        if (next == compared.lists.end() || next->first != list) continue;  // same name in the same folder
        const Members& indices = (next++)->second;
        std::vector<std::string> beginnings;
        for (size_t i : indices) beginnings.push_back(sizeAndBeginning(*compared.files[i], partial[i]));
        if (allAlike(beginnings)) continue;
        const SharedText sharedKey = key;
        for (const Candidate& member : members) {
            result.push_back(member);
            result.back().duplicateKey = sharedKey;
        }
    }
    return result;
}

std::vector<Candidate> findVersions(const std::map<std::string, std::vector<Candidate>>& versionMap,
                                    const CancellationFlag* cancel) {
    std::vector<VersionList> lists;
    for (const auto& [key, members] : versionMap)
        if (isVersionListSize(members.size())) lists.push_back({key, members});
    return findVersions(lists, cancel);
}

}  // namespace sparvel
