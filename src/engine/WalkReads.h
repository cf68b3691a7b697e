#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
//   listings held, and past `heldFreely` only reads of folders the walk
//   reaches before the last one held (at `maxHeld`, such a read drops that
//   listing, to be read again later); a read ahead never waits for a slot,
//   starts only while one slot stays free for the walk's own read, and none
//   starts while a read ahead is past its deadline or cancellation is
//   requested;
// - a folder's outcome depends only on how long its own read took: it is
//   contents or denied when the read answered within `timeout` of its start,
//   timedOut otherwise;
// - when the walk consumes a folder while 24 reads it gave up on still hang,
//   it waits one `timeout` for a slot and stalls when none comes.
// The readers themselves plan and start the reads that follow the one they
// answered, the soonest on the same thread: a walk down a deep tree never
// waits for a wake-up between a folder and its first subfolder, and the
// walk's own thread seldom has to wake a reader.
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

    // Starts the reads ahead that the answers so far allow.
    void keepReading() { readAhead(); }

    // Takes back a listing the walk is done with. The readers free it: its
    // memory came from their threads, and freeing it on the walk's thread
    // would contend with them for their allocators' locks.
    void discard(DirectoryRead&& listing);

    // Drops every read ahead and held listing (the root's walk ended).
    void dropAhead();

    // Twelve rather than sixteen: on a machine whose cores are shared with
    // others, fewer readers leave the walk's own thread a core.
    static constexpr size_t maxInFlight = 12;
    // Readers find folders in an order of their own: with `heldFreely`
    // listings held, many are of folders the walk reaches late, while those
    // it reaches next may be unread. Past that, only reads of folders the
    // walk reaches before the last one held start; at `maxHeld` each drops
    // that last listing to make room.
    static constexpr size_t heldFreely = 300;
    static constexpr size_t maxHeld = 500;
    // A listing the walk waits for mostly answers within a read's time, a
    // few dozen entries' status calls: watched that long, it spares the walk
    // a sleep and a wake-up, which cost more.
    static constexpr auto watchTime = std::chrono::microseconds(200);
    // With this many listings held, reads ahead start in batches of this many.
    static constexpr size_t heldForBatches = 16;
    static constexpr size_t batchSize = 4;
    // A reader that answered starts at most this many reads: the first on
    // its own thread, the others as new jobs.
    static constexpr size_t followBatch = 4;
    // Reads ahead stopped by `heldFreely` start again freely once this many
    // more listings would fit.
    static constexpr size_t refillRoom = 64;
    // Consumed listings go to the readers to free this many at a time.
    static constexpr size_t discardBatch = 32;

private:
    struct Shared;

    bool cancelled() const { return cancellationRequested(cancel_); }
    void readAhead();
    void handOverDiscards();

    const std::chrono::nanoseconds timeout_;
    const CancellationFlag* const cancel_;
    // What the walk and the readers share, under its lock. The readers keep
    // it alive: one may return long after the walk, or the scan, has ended.
    std::shared_ptr<Shared> shared_;
    std::vector<DirectoryRead> discards_;  // handed over to the readers a batch at a time
};

// Test seam: the number of reads ahead allowed at once (WalkReads::maxInFlight
// when reset with none); 0 makes the walk read one folder at a time.
void setReadAheadForTesting(std::optional<size_t> maxInFlight);

}  // namespace sparvel
