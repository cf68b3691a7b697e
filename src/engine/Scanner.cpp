#include "Scanner.h"

#include <malloc.h>

#include <algorithm>

#include "CandidateOrder.h"
#include "DirectoryListing.h"
#include "EntryRules.h"
#include "IdenticalFiles.h"
#include "LargestFirst.h"
#include "ScanRoots.h"
#include "WalkReads.h"

namespace sparvel {
namespace {

// While the walk handles a long listing, it starts the reads that answered
// listings allow every so many entries, so the readers do not sit idle.
constexpr size_t readAheadEvery = 32;

// How many entries ahead of the one it handles the walk fetches what the next
// ones need, and, further ahead, the entries themselves.
constexpr size_t prefetchAhead = 8;
constexpr size_t linesAhead = 16;

// How the walk of one root ended.
enum class WalkEnd { finished, stalled, cancelled };

void markStep(const ScanOptions& options, std::string_view name) {
    if (options.stepStarted) options.stepStarted(name);
}

class Scan {
public:
    explicit Scan(const ScanOptions& options) : options_(options) {
        if (options_.deepScan) state_.poolDigests = std::make_unique<PoolDigests>(options_.cancel);
    }

    ScanResult run() {
        step("walk");
        const std::vector<ScanRoot> roots = scanRoots(options_);
        // The listings that build the roots end early on a request.
        if (cancelled()) return ScanResult::cancelledResult();
        for (const ScanRoot& root : roots) {
            const WalkEnd end = checkAndWalk(root);
            if (end == WalkEnd::cancelled) return ScanResult::cancelledResult();
            if (end == WalkEnd::stalled) break;
        }
        if (options_.deepScan && !runDeepSteps()) return ScanResult::cancelledResult();
        return finish();
    }

private:
    bool cancelled() const { return cancellationRequested(options_.cancel); }

    void report(std::string_view text) const {
        if (options_.progress) options_.progress(std::string(text));
    }

    void step(std::string_view name) const { markStep(options_, name); }

    // The root check runs on the listing pool, so a root on a hung volume
    // costs one time-out (the root is reported as a timed-out folder) and a
    // blocked machinery stalls the scan as a blocked listing does.
    WalkEnd checkAndWalk(const ScanRoot& root) {
        TimedRootCheck timed = checkRootInTime(root.url, options_.timeout, options_.cancel);
        switch (timed.wait) {
            case PoolWait::answered: break;
            case PoolWait::timedOut: state_.result.timedOutFolders.push_back(root.url); return WalkEnd::finished;
            case PoolWait::stalled: recordStall(WalkItem{root.url, root.cacheFolder}, {}); return WalkEnd::stalled;
            case PoolWait::cancelled: return WalkEnd::cancelled;
        }
        RootCheck& check = timed.check;
        switch (check.outcome) {
            case RootCheck::Outcome::missing: return WalkEnd::finished;
            case RootCheck::Outcome::denied: state_.result.recordDenied(root.url); return WalkEnd::finished;
            case RootCheck::Outcome::skipped: state_.result.skippedRoots.push_back(root.url); return WalkEnd::finished;
            case RootCheck::Outcome::walk: break;
        }
        report(root.label == trashRootLabel ? "Trash" : root.label);
        const WalkRoot walkRoot{root, std::move(check.realURL), check.device, options_.folder.has_value()};
        return walk(walkRoot);
    }

    // Lists the root's folders from an explicit stack, last pushed first,
    // one at a time; their reads run ahead of it (WalkReads).
    WalkEnd walk(const WalkRoot& root) {
        reads_.beginRoot(root.realURL, std::make_shared<const EntryContext>(EntryContext{root, options_.now, options_.deepScan}));
        const WalkEnd end = walkListing(root);
        reads_.dropAhead();
        return end;
    }

    WalkEnd walkListing(const WalkRoot& root) {
        std::vector<WalkItem> stack{{root.realURL, root.root.cacheFolder}};
        while (!stack.empty()) {
            const WalkItem item = std::move(stack.back());
            stack.pop_back();
            if (cancelled()) return WalkEnd::cancelled;
            DirectoryRead read = reads_.consume(item.url);
            switch (read.kind) {
                case DirectoryRead::Kind::cancelled: return WalkEnd::cancelled;
                case DirectoryRead::Kind::timedOut: state_.result.timedOutFolders.push_back(item.url); break;
                case DirectoryRead::Kind::denied: recordDeniedFolder(item, root, read.error); break;
                case DirectoryRead::Kind::stalled: recordStall(item, stack); return WalkEnd::stalled;
                case DirectoryRead::Kind::contents:
                    if (!handleContents(read, root, item, stack)) return WalkEnd::cancelled;
                    reads_.discard(std::move(read));
                    break;
            }
        }
        return WalkEnd::finished;
    }

    // Handles the entries of one listing in order; false when cancelled.
    bool handleContents(DirectoryRead& read, const WalkRoot& root, const WalkItem& item,
                        std::vector<WalkItem>& stack) {
        const std::vector<EntryDecision>& decisions = read.decisions;
        std::vector<DirectoryEntry>& entries = read.entries;
        for (size_t i = 0; i < std::min(linesAhead, entries.size()); ++i) prefetchEntryLines(entries[i], decisions[i]);
        for (size_t i = 0; i < std::min(prefetchAhead, entries.size()); ++i)
            prefetchEntry(entries[i], decisions[i], state_);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (cancelled()) return false;
            if (i % readAheadEvery == readAheadEvery - 1) reads_.keepReading();
            if (i + linesAhead < entries.size()) prefetchEntryLines(entries[i + linesAhead], decisions[i + linesAhead]);
            if (i + prefetchAhead < entries.size())
                prefetchEntry(entries[i + prefetchAhead], decisions[i + prefetchAhead], state_);
            handleEntry(entries[i], decisions[i], root, item, state_, stack);
        }
        return true;
    }

    // A folder that is gone by the time it is listed (its parent's listing,
    // or the root's check, showed it) is left out, as a file that vanished
    // is: it was not refused, and nothing is left to grant access to.
    void recordDeniedFolder(const WalkItem& item, const WalkRoot& root, int error) {
        if (folderIsGone(error)) return;
        state_.result.recordDenied(item.url);
        if (root.root.category == Category::trash && item.url == root.realURL) state_.result.trashBlocked = true;
    }

    // The folder that could not start, then everything still waiting, bottom to top.
    void recordStall(const WalkItem& item, const std::vector<WalkItem>& stack) {
        state_.result.stalled = true;
        state_.result.timedOutFolders.push_back(item.url);
        for (const WalkItem& waiting : stack) state_.result.timedOutFolders.push_back(waiting.url);
    }

    // Returns false when the scan was cancelled during the searches.
    // The searches do not read the walk's files, so these are gathered into
    // the result only afterwards, in one list of the size they all need.
    bool runDeepSteps() {
        step("duplicates");
        report("duplicates");
        const KnownDigests known = state_.poolDigests->finish();
        std::vector<Candidate> duplicates = findDuplicates(state_.duplicatePool, options_.cancel, known);
        step("versions");
        report("versions");
        std::vector<Candidate> versions =
            findVersions(state_.versionMap.lists(minimumVersions, maximumVersions), options_.cancel);
        if (cancelled()) return false;
        releaseWalkState();
        auto& files = state_.result.files;
        files.reserve(state_.found.size() + duplicates.size() + versions.size());
        state_.found.dropRecentLeftovers(options_.now);
        gatherFound();
        files.insert(files.end(), std::make_move_iterator(duplicates.begin()), std::make_move_iterator(duplicates.end()));
        files.insert(files.end(), std::make_move_iterator(versions.begin()), std::make_move_iterator(versions.end()));
        return true;
    }

    void gatherFound() { state_.found.moveInto(state_.result.files); }

    // What only the walk and the searches needed goes before the result is
    // gathered, so the two are never held at once.
    void releaseWalkState() {
        state_.listedPaths = {};
        state_.listedIdentities = {};
        state_.duplicatePool = {};
        state_.poolDigests.reset();
        state_.versionMap = {};
        // The walk's listings were made and freed on many threads; their
        // freed memory stays with the process, scattered among what lives
        // on, unless handed back now, before the result is built.
        malloc_trim(0);
    }

    ScanResult finish() {
        releaseWalkState();
        gatherFound();  // a standard scan's files; a deep scan's are gathered already
        step("final sort");
        sortByBytesThenId(state_.result.files);
        return std::move(state_.result);
    }

    const ScanOptions& options_;
    ScanState state_;
    WalkReads reads_{walkResourceKeys, options_.timeout, options_.cancel};
};

}  // namespace

ScanResult scanLocations(const ScanOptions& options) {
    ScanResult result;
    {
        Scan scan(options);
        result = scan.run();
        markStep(options, "teardown");
    }
    markStep(options, "done");
    return result;
}

}  // namespace sparvel
