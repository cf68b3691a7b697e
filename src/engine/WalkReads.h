#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <functional>
#include <optional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "CancellationFlag.h"
#include "DirectoryListing.h"
#include "EntryRules.h"

namespace sparvel {

// The listings of one scan's walk, read ahead of it on the listing pool. The
// walk still consumes one folder at a time in its own order and records every
// outcome itself; this only lets the reads run ahead, within these rules:
// - what is read ahead: the folders the walk will reach in the current root
//   (its first folder, and the subfolders that answered listings show the
//   entry rules will enter), the one it will reach soonest first;
// - at most `maxInFlight` reads ahead at once and `maxHeld` answered
//   listings held; a read ahead never waits for a slot, starts only while
//   one slot stays free for the walk's own read, and none starts while a
//   read ahead is past its deadline or cancellation is requested;
// - a folder's outcome depends only on how long its own read took: it is
//   contents or denied when the read answered within `timeout` of its start,
//   timedOut otherwise;
// - when the walk consumes a folder while 24 reads it gave up on still hang,
//   it waits one `timeout` for a slot and stalls when none comes.
// Reads ahead that are dropped (a stall, a cancellation, the end of a root)
// go on unread and keep their slots until they return; none is awaited.
class WalkReads {
public:
    WalkReads(ResourceKeys keys, std::chrono::nanoseconds timeout, const CancellationFlag* cancel);
    ~WalkReads();
    WalkReads(const WalkReads&) = delete;
    WalkReads& operator=(const WalkReads&) = delete;

    // A root's walk begins at `folder`: reading ahead starts there. Each
    // listing of the root comes decided by the entry rules under `context`,
    // on the reader (decideEntries).
    void beginRoot(const std::string& folder, std::shared_ptr<const EntryContext> context);

    // The outcome of listing `folder`, which the walk consumes now: contents,
    // denied, timedOut, stalled (no slot for the walk's own read) or
    // cancelled. Its subfolders become folders to read ahead.
    DirectoryRead consume(const std::string& folder);

    // Takes in the answers that arrived and starts the reads they allow.
    void keepReading() {
        collectAnswers();
        readAhead();
    }

    // Drops every read ahead and held listing (the root's walk ended).
    void dropAhead();

    static constexpr size_t maxInFlight = 16;
    static constexpr size_t maxHeld = 1000;
    static constexpr auto watchTime = std::chrono::microseconds(50);
    // With this many listings held, reads ahead start in batches of this many.
    static constexpr size_t heldForBatches = 16;
    static constexpr size_t batchSize = 4;

private:
    struct Mailbox;
    // Where a folder comes in the walk: the positions, among the subfolders
    // the walk enters, counted from the last, of each folder on the way from
    // the root. The walk reaches folders in the lexicographic order of these.
    using WalkOrder = std::vector<uint32_t>;
    struct Planned {
        WalkOrder order;
        std::string folder;
        bool operator>(const Planned& other) const { return order > other.order; }
    };
    struct Read {
        uint64_t id = 0;
        WalkOrder order;
        ListingClock::time_point start;
        bool ahead = false;
        std::optional<DirectoryRead> answer;
        bool late = false;  // answered after its deadline
    };

    bool cancelled() const { return cancellationRequested(cancel_); }
    ListingClock::time_point deadlineOf(const Read& read) const { return read.start + timeout_; }
    size_t givenUpStillRunning() const;
    uint64_t track(const std::string& folder, bool ahead, WalkOrder order);
    ListingRequest request(const std::string& folder, uint64_t id) const;
    void run(const std::vector<std::pair<std::string, uint64_t>>& reads);
    std::optional<DirectoryRead> startOwnRead(const std::string& folder, bool holdingSlot, WalkOrder order);
    DirectoryRead await(const std::string& folder);
    DirectoryRead giveUp(const std::string& folder);
    DirectoryRead take(const std::string& folder);
    void forget(const std::string& folder);
    void collectAnswers();
    void expand(const DirectoryRead& listing, const WalkOrder& order);
    bool anyReadAheadOverdue() const;
    void readAhead();
    bool answerArrivesSoon() const;

    const ResourceKeys keys_;
    const std::chrono::nanoseconds timeout_;
    const CancellationFlag* const cancel_;
    std::shared_ptr<Mailbox> mailbox_;
    uint64_t nextID_ = 1;
    std::unordered_map<std::string, Read> reads_;      // started and not yet consumed
    std::unordered_map<uint64_t, std::string> folderOfRead_;
    // Folders to read ahead, the one the walk reaches soonest on top.
    std::priority_queue<Planned, std::vector<Planned>, std::greater<>> plan_;
    std::unordered_map<std::string, WalkOrder> expected_;  // folders the walk will still consume
    std::vector<std::pair<uint64_t, ListingClock::time_point>> aheadStarts_;  // reads ahead not yet answered
    size_t held_ = 0;                                  // reads ahead answered and not yet consumed
    std::shared_ptr<const EntryContext> context_;      // the readers decide entries under it
};

// Test seam: the number of reads ahead allowed at once (WalkReads::maxInFlight
// when reset with none); 0 makes the walk read one folder at a time.
void setReadAheadForTesting(std::optional<size_t> maxInFlight);

}  // namespace sparvel
