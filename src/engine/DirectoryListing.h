#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CancellationFlag.h"
#include "DirectoryContents.h"
#include "DirectoryEntry.h"
#include "EntryDecision.h"
#include "SpinWait.h"

namespace sparvel {

// The outcome of one timed listing. `cancelled` only comes from a call given
// a cancellation flag: the request arrived while it waited.
struct DirectoryRead {
    enum class Kind { contents, denied, timedOut, stalled, cancelled };
    Kind kind = Kind::denied;
    std::vector<DirectoryEntry> entries;  // only for contents: non-hidden entries in listing order
    // Only for denied: the errno of the failed read, 0 when not known (the
    // read threw or could not be started). It tells a folder that is gone
    // (folderIsGone) from one that was refused.
    int error = 0;
    // Only for a walk's listings (WalkReads): what the entry rules decided for
    // each entry, on the reader, in the entries' order.
    std::vector<EntryDecision> decisions;
};

// Lists `url` on the process-wide listing pool (at most 24 reads in flight).
// Waits at most `timeout` for a free slot (else stalled, nothing started) and
// at most `timeout` for the answer (else timedOut; the read keeps its slot
// until it returns). A refused, missing or non-folder path gives denied.
DirectoryRead listDirectory(const std::string& url, ResourceKeys keys, std::chrono::nanoseconds timeout);

// The same, except that both waits also end as soon as `cancel` is set: the
// outcome is then cancelled, and a read already started goes on unread.
DirectoryRead listDirectory(const std::string& url, ResourceKeys keys, std::chrono::nanoseconds timeout,
                            const CancellationFlag* cancel);

// Test seam: replaces the read that the pool runs (the real one when reset
// with an empty function). The reader gives the entries, or none and the
// errno for denied.
using DirectoryReader = std::function<DirectoryContents(const std::string&, ResourceKeys)>;
void setDirectoryReaderForTesting(DirectoryReader reader);

// ---- The parts of the listing machinery, for work other than one listing
// (root checks, reads that run ahead of a walk). Every job on the pool holds
// one of the 24 slots from before it starts until it returns, hung or not.

using ListingClock = std::chrono::steady_clock;

// The number of slots: jobs that may be in flight at once across the process.
inline constexpr int listingSlotCount = 24;

// How waiting for a slot or for an answer ended.
enum class PoolWait { answered, timedOut, stalled, cancelled };

// Takes one slot, waiting until `deadline` (stalled) or until `cancel` is set
// (cancelled); answered means the slot is now held by the caller, who hands
// it to `runHoldingSlot`. A deadline already passed makes it a plain try.
PoolWait takeListingSlot(ListingClock::time_point deadline, const CancellationFlag* cancel);

// Runs `work` on the pool with the slot the caller took; the slot is given
// back when `work` returns. When the work cannot be queued, the slot is given
// back at once and the answer is false. `work` must not throw.
bool runHoldingSlot(std::function<void()> work);

// The mailbox of one job, shared by the waiting caller and the worker. A
// caller that gave up drops its share; a late answer lands here unread.
template <typename Value>
class PoolReply {
public:
    void answer(Value value) {
        {
            const std::lock_guard guard(lock_);
            value_ = std::move(value);
        }
        arrived_.store(true, std::memory_order_release);
        ready_.notify_all();
    }

    // Waits for the answer until `deadline` or a request on `cancel`. Most
    // jobs (a root's check, a small listing) answer within microseconds: the
    // caller watches for a moment, within the deadline, before it sleeps.
    PoolWait await(ListingClock::time_point deadline, const CancellationFlag* cancel) {
        const auto watch = std::min<std::chrono::nanoseconds>(watchTime, deadline - ListingClock::now());
        if (watch.count() > 0) spinUntil(watch, [this] { return arrived_.load(std::memory_order_acquire); });
        const CancellationFlag::Wake wake(cancel, [this] {
            const std::lock_guard guard(lock_);
            ready_.notify_all();
        });
        std::unique_lock guard(lock_);
        ready_.wait_until(guard, deadline, [&] { return value_.has_value() || cancellationRequested(cancel); });
        if (value_) return PoolWait::answered;
        return cancellationRequested(cancel) ? PoolWait::cancelled : PoolWait::timedOut;
    }

    // The answer, once `await` said answered.
    Value take() {
        const std::lock_guard guard(lock_);
        return std::move(*value_);
    }

private:
    static constexpr auto watchTime = std::chrono::microseconds(50);

    std::mutex lock_;
    std::condition_variable ready_;
    std::optional<Value> value_;
    std::atomic<bool> arrived_{false};  // value_ is set; watched without the lock
};

// A job started on the pool: `reply` is set when `start` is answered.
template <typename Value>
struct PoolJob {
    PoolWait start = PoolWait::stalled;
    std::shared_ptr<PoolReply<Value>> reply;
};

// Starts `work` (returning a Value) on the pool, waiting for a slot until
// `slotDeadline` or a request on `cancel`. Whatever `work` throws, and a job
// that cannot be queued, answers `failed`.
template <typename Value, typename Work>
PoolJob<Value> startPoolJob(Work work, Value failed, ListingClock::time_point slotDeadline,
                            const CancellationFlag* cancel) {
    auto reply = std::make_shared<PoolReply<Value>>();
    std::function<void()> task = [reply, work = std::move(work), failed]() mutable {
        try {
            reply->answer(work());
        } catch (...) {
            reply->answer(std::move(failed));
        }
    };
    PoolJob<Value> job;
    job.start = takeListingSlot(slotDeadline, cancel);
    if (job.start != PoolWait::answered) return job;
    job.reply = std::move(reply);
    if (!runHoldingSlot(std::move(task))) job.reply->answer(std::move(failed));
    return job;
}

// Takes one slot without waiting, and only while more than `spare` slots are
// free (a read ahead leaves the last one for the walk's own read). True when
// the slot is now held by the caller.
bool tryTakeListingSlotLeaving(int spare);

// Gives back a slot that the caller took and will not use.
void giveBackListingSlot();

// Runs `work` on the pool; the slot the caller took passes to it, and `work`
// gives it back (giveBackListingSlot) once its read returns, so it may read
// on for the same caller with a slot it takes again. False, with the slot
// given back, when the work cannot be queued. `work` must not throw.
bool runOwningSlot(std::function<void()> work);

// Lists `url` on the calling thread, for a pool job that holds a slot: the
// outcome is contents or denied.
DirectoryRead readListingHoldingSlot(const std::string& url, ResourceKeys keys);

// One listing in two steps, for a walk that reads ahead: `startListing`
// takes a slot (waiting until `slotDeadline`) and starts the read;
// `awaitListing` waits for its answer until `deadline`. The outcome is that
// of `listDirectory`: stalled or cancelled when no read was started,
// timedOut or cancelled when the answer did not come in time. An answer is
// taken once: await a listing until it gives one, then drop it. A started
// listing that is never awaited simply goes on unread.
PoolJob<DirectoryRead> startListing(const std::string& url, ResourceKeys keys, ListingClock::time_point slotDeadline,
                                    const CancellationFlag* cancel);
DirectoryRead awaitListing(const PoolJob<DirectoryRead>& listing, ListingClock::time_point deadline,
                           const CancellationFlag* cancel);

// A job on the pool with both waits bounded by `timeout` and cut short by
// `cancel`: the value when `wait` is answered, else `failed`.
template <typename Value>
struct TimedAnswer {
    PoolWait wait = PoolWait::stalled;
    Value value;
};

template <typename Value, typename Work>
TimedAnswer<Value> runTimed(Work work, Value failed, std::chrono::nanoseconds timeout, const CancellationFlag* cancel) {
    TimedAnswer<Value> answer{PoolWait::stalled, failed};
    PoolJob<Value> job = startPoolJob(std::move(work), std::move(failed), ListingClock::now() + timeout, cancel);
    answer.wait = job.start;
    if (job.start != PoolWait::answered) return answer;
    answer.wait = job.reply->await(ListingClock::now() + timeout, cancel);
    if (answer.wait == PoolWait::answered) answer.value = job.reply->take();
    return answer;
}

}  // namespace sparvel
