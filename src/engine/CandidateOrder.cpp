#include "CandidateOrder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "ParallelFor.h"
#include "LargestFirst.h"

namespace sparvel {
namespace {

// What the order needs of one candidate, side by side in memory. The
// identifier is the path itself for most candidates; only duplicates and
// versions have a prefixed one, built once.
struct SortKey {
    int64_t bytes;
    std::string_view id;
    size_t index;  // position before sorting
};

// The one order of candidates (ties keep their places: every step is stable).
bool before(const SortKey& a, const SortKey& b) { return largestFirst(a.bytes, a.id, b.bytes, b.id); }

// Lists shorter than this are sorted on the calling thread alone.
constexpr size_t parallelMinimum = 8 * 1024;

// Sorts `keys` in runs on several threads, then merges neighbouring runs
// until one is left. Each run is sorted stably and each merge takes the
// earlier run's key first on a tie, so the result is that of one stable sort.
void sortInParallel(std::vector<SortKey>& keys) {
    const size_t threads = std::max(1u, std::thread::hardware_concurrency());
    size_t runs = 1;
    while (runs * 2 <= threads && keys.size() / (runs * 2) >= parallelMinimum / 2) runs *= 2;
    const auto runStart = [&](size_t run) { return keys.begin() + static_cast<ptrdiff_t>(keys.size() * run / runs); };
    parallelFor(runs, [&](size_t run) { std::stable_sort(runStart(run), runStart(run + 1), before); });

    std::vector<SortKey> merged(keys.size());
    for (size_t width = 1; width < runs; width *= 2) {
        const size_t pairs = (runs + 2 * width - 1) / (2 * width);
        parallelFor(pairs, [&](size_t pair) {
            const size_t first = pair * 2 * width;
            const auto from = runStart(first);
            const auto middle = runStart(std::min(first + width, runs));
            const auto to = runStart(std::min(first + 2 * width, runs));
            std::merge(from, middle, middle, to, merged.begin() + (from - keys.begin()), before);
        });
        keys.swap(merged);
    }
}

// Moves each candidate to its place, one cycle of the permutation at a time,
// so no second list of candidates is ever held.
void placeInOrder(std::vector<Candidate>& files, std::vector<SortKey>& keys) {
    constexpr size_t placed = SIZE_MAX;
    for (size_t start = 0; start < files.size(); ++start) {
        if (keys[start].index == placed || keys[start].index == start) continue;
        Candidate first = std::move(files[start]);
        size_t at = start;
        while (keys[at].index != start) {
            const size_t from = keys[at].index;
            files[at] = std::move(files[from]);
            keys[at].index = placed;
            at = from;
        }
        files[at] = std::move(first);
        keys[at].index = placed;
    }
}

}  // namespace

void sortByBytesThenId(std::vector<Candidate>& files) {
    const size_t prefixed = static_cast<size_t>(
        std::count_if(files.begin(), files.end(), [](const Candidate& file) { return !file.idPrefix().empty(); }));
    // Reserved up front, so the views into these strings stay valid.
    std::vector<std::string> prefixedIds;
    prefixedIds.reserve(prefixed);
    std::vector<SortKey> keys;
    keys.reserve(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string_view id = files[i].idPrefix().empty() ? std::string_view(files[i].url)
                                                                : std::string_view(prefixedIds.emplace_back(files[i].id()));
        keys.push_back({files[i].effectiveBytes(), id, i});
    }
    if (keys.size() < parallelMinimum) std::stable_sort(keys.begin(), keys.end(), before);
    else sortInParallel(keys);

    placeInOrder(files, keys);
}

}  // namespace sparvel
