#include "CandidateOrder.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "LargestFirst.h"
#include "ParallelFor.h"
#include "Prefetch.h"

namespace sparvel {
namespace {

// What the order needs of one candidate, in 24 bytes: a scan's final sort
// holds one per candidate while the scan's whole result is held too. The id
// is never built: it is the category's prefix (if any) and the path, and the
// two are compared piece by piece.
struct SortKey {
    int64_t bytes;
    const char* url;
    uint32_t urlLengthAndCategory;  // length in the low bits
    uint32_t index;                 // position before sorting
};
static_assert(sizeof(SortKey) == 24);

constexpr unsigned categoryBits = 4;
static_assert(allCategories.size() <= (1u << categoryBits));
constexpr uint32_t longestUrl = (uint32_t{1} << (32 - categoryBits)) - 1;

using IdPrefixes = std::array<std::string_view, allCategories.size()>;

// What id() puts before the path, by category.
const IdPrefixes& idPrefixes() {
    static const IdPrefixes prefixes = [] {
        IdPrefixes byCategory{};
        Candidate probe;
        for (Category category : allCategories) {
            probe.category = category;
            byCategory[static_cast<size_t>(category)] = probe.idPrefix();
        }
        return byCategory;
    }();
    return prefixes;
}

bool startsAscii(std::string_view s) { return s.empty() || static_cast<unsigned char>(s.front()) < 0x80; }

// The byte at `at` of prefix + url, or 0 past its end.
unsigned char idByte(std::string_view prefix, std::string_view url, size_t at) {
    if (at < prefix.size()) return static_cast<unsigned char>(prefix[at]);
    at -= prefix.size();
    return at < url.size() ? static_cast<unsigned char>(url[at]) : 0;
}

// text::compare of prefixA + urlA and prefixB + urlB (prefixes are ASCII).
int compareIds(std::string_view prefixA, std::string_view urlA, std::string_view prefixB, std::string_view urlB) {
    if (prefixA == prefixB) {
        // An ASCII prefix followed by an ASCII character (or nothing) is a
        // unit of the composed form by itself, so it decides nothing.
        if (prefixA.empty() || (startsAscii(urlA) && startsAscii(urlB))) return text::compare(urlA, urlB);
    } else if (!(prefixA.empty() && urlA.empty()) && !(prefixB.empty() && urlB.empty())) {
        // Paths begin with "/", prefixes with a letter: almost always the
        // first characters differ and each stands alone.
        const unsigned char a = idByte(prefixA, urlA, 0);
        const unsigned char b = idByte(prefixB, urlB, 0);
        if (a != b && a < 0x80 && b < 0x80 && idByte(prefixA, urlA, 1) < 0x80 && idByte(prefixB, urlB, 1) < 0x80)
            return a < b ? -1 : 1;
    }
    return text::compare(std::string(prefixA).append(urlA), std::string(prefixB).append(urlB));
}

// The one order of candidates, made total by the position before sorting:
// equal candidates keep their order, as a stable sort keeps it.
class KeyOrder {
public:
    bool operator()(const SortKey& a, const SortKey& b) const {
        if (a.bytes != b.bytes) return a.bytes > b.bytes;
        if (const int order = compareIds(prefixOf(a), urlOf(a), prefixOf(b), urlOf(b))) return order < 0;
        return a.index < b.index;
    }

private:
    static std::string_view urlOf(const SortKey& key) { return {key.url, key.urlLengthAndCategory & longestUrl}; }
    std::string_view prefixOf(const SortKey& key) const {
        return (*prefixes_)[key.urlLengthAndCategory >> (32 - categoryBits)];
    }

    const IdPrefixes* prefixes_ = &idPrefixes();
};

// The keys of files [first, last) into the same places of `keys`; false
// when a candidate's path is too long for one.
bool takeKeys(const std::vector<Candidate>& files, SortKey* keys, size_t first, size_t last) {
    bool allFit = true;
    for (size_t i = first; i < last; ++i) {
        const Candidate& file = files[i];
        if (file.url.size() > longestUrl) allFit = false;
        const auto lengthAndCategory = static_cast<uint32_t>(file.url.size() & longestUrl) |
                                       static_cast<uint32_t>(file.category) << (32 - categoryBits);
        keys[i] = {file.effectiveBytes(), file.url.data(), lengthAndCategory, static_cast<uint32_t>(i)};
    }
    return allFit;
}

// Lists shorter than this are sorted on the calling thread alone.
constexpr size_t parallelMinimum = 8 * 1024;

using KeyRange = std::pair<const SortKey*, const SortKey*>;  // [first, last)

// Takes keys from sorted ranges, least first: a tournament tree holds the
// loser of each match, so taking one costs one comparison per level.
class Tournament {
public:
    Tournament(std::vector<KeyRange> ranges, const KeyOrder& before) : before_(before) {
        while (leaves_ < ranges.size()) leaves_ *= 2;
        ranges.resize(leaves_, KeyRange{nullptr, nullptr});
        ranges_ = std::move(ranges);
        losers_.resize(leaves_);
        std::vector<size_t> winners(2 * leaves_);
        for (size_t leaf = 0; leaf < leaves_; ++leaf) winners[leaves_ + leaf] = leaf;
        for (size_t node = leaves_ - 1; node >= 1; --node) {
            const size_t left = winners[2 * node];
            const size_t right = winners[2 * node + 1];
            const bool leftWins = wins(left, right);
            winners[node] = leftWins ? left : right;
            losers_[node] = leftWins ? right : left;
        }
        losers_[0] = winners[1];
    }

    // The least key left; only while keys are left.
    const SortKey& least() const { return *ranges_[losers_[0]].first; }

    void takeLeast() {
        size_t winner = losers_[0];
        ++ranges_[winner].first;
        for (size_t node = (winner + leaves_) / 2; node >= 1; node /= 2)
            if (wins(losers_[node], winner)) std::swap(losers_[node], winner);
        losers_[0] = winner;
    }

private:
    // True when range `a`'s next key comes before range `b`'s; an empty
    // range loses every match.
    bool wins(size_t a, size_t b) const {
        if (ranges_[a].first == ranges_[a].second) return false;
        if (ranges_[b].first == ranges_[b].second) return true;
        return before_(*ranges_[a].first, *ranges_[b].first);
    }

    const KeyOrder& before_;
    std::vector<KeyRange> ranges_;
    std::vector<size_t> losers_;  // [0]: the winner
    size_t leaves_ = 1;
};

// Takes the keys of `files` and sorts them in runs, one per thread, each
// thread the keys it took (false when a candidate does not fit a key); then
// cuts the runs at common splitting keys into pieces that several threads
// merge at once, each straight into its part of `order`.
bool sortInParallel(const std::vector<Candidate>& files, std::vector<uint32_t>& order, const KeyOrder& before) {
    const size_t count = files.size();
    // Left unwritten until the run that takes them: the threads map its pages in, not this one.
    const auto keys = std::make_unique_for_overwrite<SortKey[]>(count);
    const size_t threads = std::max(1u, std::thread::hardware_concurrency());
    const size_t runs = std::max<size_t>(1, std::min(threads, count / (parallelMinimum / 2)));
    const auto runFirst = [&](size_t run) { return count * run / runs; };
    const auto runStart = [&](size_t run) -> SortKey* { return keys.get() + runFirst(run); };
    std::atomic<bool> allFit = true;
    parallelFor(runs, [&](size_t run) {
        if (!takeKeys(files, keys.get(), runFirst(run), runFirst(run + 1))) allFit = false;
        std::sort(runStart(run), runStart(run + 1), before);
    });
    if (!allFit) return false;

    // Splitters spread evenly over a sample from every run.
    const size_t pieces = 4 * threads;
    std::vector<SortKey> sample;
    sample.reserve(runs * pieces);
    for (size_t run = 0; run < runs; ++run)
        for (size_t cut = 1; cut < pieces; ++cut)
            sample.push_back(*(runStart(run) + (runStart(run + 1) - runStart(run)) * static_cast<ptrdiff_t>(cut) /
                                                   static_cast<ptrdiff_t>(pieces)));
    std::sort(sample.begin(), sample.end(), before);

    // bounds[piece * runs + run]: where the piece begins in the run.
    std::vector<const SortKey*> bounds((pieces + 1) * runs);
    for (size_t run = 0; run < runs; ++run) {
        bounds[run] = runStart(run);
        bounds[pieces * runs + run] = runStart(run + 1);
        for (size_t piece = 1; piece < pieces; ++piece)
            bounds[piece * runs + run] = std::lower_bound(bounds[(piece - 1) * runs + run], static_cast<const SortKey*>(runStart(run + 1)),
                                                          sample[sample.size() * piece / pieces], before);
    }
    std::vector<size_t> pieceStart(pieces + 1, 0);
    for (size_t piece = 0; piece < pieces; ++piece) {
        pieceStart[piece + 1] = pieceStart[piece];
        for (size_t run = 0; run < runs; ++run)
            pieceStart[piece + 1] += static_cast<size_t>(bounds[(piece + 1) * runs + run] - bounds[piece * runs + run]);
    }
    parallelFor(pieces, [&](size_t piece) {
        std::vector<KeyRange> ranges;
        for (size_t run = 0; run < runs; ++run)
            ranges.emplace_back(bounds[piece * runs + run], bounds[(piece + 1) * runs + run]);
        Tournament tournament(std::move(ranges), before);
        for (size_t at = pieceStart[piece]; at < pieceStart[piece + 1]; ++at) {
            order[at] = tournament.least().index;
            tournament.takeLeast();
        }
    });
    return true;
}

// The candidates' positions before sorting, in their sorted order; none
// when a candidate does not fit a key.
std::optional<std::vector<uint32_t>> sortedOrder(const std::vector<Candidate>& files) {
    if (files.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    const KeyOrder before;
    std::vector<uint32_t> order(files.size());
    if (files.size() >= parallelMinimum) {
        if (!sortInParallel(files, order, before)) return std::nullopt;
        return order;
    }
    std::vector<SortKey> keys(files.size());
    if (!takeKeys(files, keys.data(), 0, files.size())) return std::nullopt;
    std::sort(keys.begin(), keys.end(), before);
    for (size_t at = 0; at < keys.size(); ++at) order[at] = keys[at].index;
    return order;
}

// How many moves ahead along a cycle candidates are fetched: the cycles jump
// about the whole list, so each move would otherwise wait on memory.
constexpr int fetchAhead = 8;

// Moves each candidate to its place, one cycle of the permutation at a time,
// so no second list of candidates is ever held. A placed position is marked
// by pointing at itself.
void placeInOrder(std::vector<Candidate>& files, std::vector<uint32_t>& order) {
    for (size_t start = 0; start < files.size(); ++start) {
        if (order[start] == start) continue;
        size_t ahead = order[start];
        for (int step = 0; step < fetchAhead; ++step) {
            prefetchLines(files[ahead]);
            ahead = order[ahead];
        }
        Candidate first = std::move(files[start]);
        size_t at = start;
        size_t from = order[at];
        while (from != start) {
            prefetchLines(files[ahead]);
            ahead = order[ahead];
            files[at] = std::move(files[from]);
            order[at] = static_cast<uint32_t>(at);
            at = from;
            from = order[from];
        }
        files[at] = std::move(first);
        order[at] = static_cast<uint32_t>(at);
    }
}

}  // namespace

void sortByBytesThenId(std::vector<Candidate>& files) {
    std::optional<std::vector<uint32_t>> order = sortedOrder(files);
    if (!order) {  // no real scan comes near this
        std::stable_sort(files.begin(), files.end(), [](const Candidate& a, const Candidate& b) {
            return largestFirst(a.effectiveBytes(), a.id(), b.effectiveBytes(), b.id());
        });
        return;
    }
    placeInOrder(files, *order);
}

}  // namespace sparvel
