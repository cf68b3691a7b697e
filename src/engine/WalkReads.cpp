#include "WalkReads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "EntryRules.h"
#include "SpinWait.h"

namespace sparvel {
namespace {

std::atomic<size_t>& readAheadLimit() {
    static std::atomic<size_t> limit{WalkReads::maxInFlight};
    return limit;
}

size_t currentReadAheadLimit() {
    return std::min(readAheadLimit().load(std::memory_order_relaxed), WalkReads::maxInFlight);
}

DirectoryRead outcomeOf(DirectoryRead::Kind kind) {
    DirectoryRead read;
    read.kind = kind;
    return read;
}

// Where a folder comes in the walk: the positions, among the subfolders the
// walk enters, counted from the last, of each folder on the way from the
// root. The walk reaches folders in the lexicographic order of these.
using WalkOrder = std::vector<uint32_t>;

struct Planned {
    WalkOrder order;
    std::string folder;
    bool operator>(const Planned& other) const { return order > other.order; }
};

// A read started and not yet consumed by the walk.
struct Read {
    uint64_t id = 0;
    ListingClock::time_point start;
    bool ahead = false;
    std::optional<DirectoryRead> answer;
    bool late = false;                 // answered after its deadline
    std::atomic<bool> arrived{false};  // `answer` is set; the walk watches this without the lock
};

// A read as its reader runs it.
struct Started {
    std::string folder;
    uint64_t id = 0;
    uint64_t round = 0;
    std::shared_ptr<const EntryContext> context;
    WalkOrder order;  // where the folder comes in the walk
};

// The subfolders the walk will push when it consumes `listing`, placed in the
// walk's order: the last one pushed is reached first.
std::vector<Planned> subfoldersToRead(const DirectoryRead& listing, const WalkOrder& order) {
    std::vector<Planned> planned;
    if (listing.kind != DirectoryRead::Kind::contents) return planned;
    for (size_t i = 0; i < listing.entries.size(); ++i)
        if (listing.decisions[i].action == EntryDecision::Action::enterFolder)
            planned.push_back({order, listing.entries[i].url});
    for (size_t i = 0; i < planned.size(); ++i) planned[i].order.push_back(static_cast<uint32_t>(planned.size() - 1 - i));
    return planned;
}

// The folders to read ahead, as a heap: the one the walk reaches soonest
// first. Unlike std::priority_queue it hands its first one over without a
// copy, which matters under the readers' lock.
class PlanQueue {
public:
    bool empty() const { return heap_.empty(); }
    size_t size() const { return heap_.size(); }
    const Planned& first() const { return heap_.front(); }

    void push(Planned planned) {
        heap_.push_back(std::move(planned));
        std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
    }

    Planned takeFirst() {
        std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
        Planned first = std::move(heap_.back());
        heap_.pop_back();
        return first;
    }

private:
    std::vector<Planned> heap_;
};

// A lock held for microseconds by many threads at once: a thread that finds
// it taken watches it for a moment before it sleeps, since going to sleep
// and being woken costs more than most waits.
class BriefLock {
public:
    void lock() {
        for (int round = 0; round < spinRounds; ++round) {
            if (!held_.load(std::memory_order_relaxed) && try_lock()) return;
            cpuRelax();
        }
        mutex_.lock();
        held_.store(true, std::memory_order_relaxed);
    }

    bool try_lock() {
        if (!mutex_.try_lock()) return false;
        held_.store(true, std::memory_order_relaxed);
        return true;
    }

    void unlock() {
        held_.store(false, std::memory_order_relaxed);
        mutex_.unlock();
    }

private:
    static constexpr int spinRounds = 2000;
    std::mutex mutex_;
    std::atomic<bool> held_{false};
};

}  // namespace

struct WalkReads::Shared {
    Shared(ResourceKeys readKeys, std::chrono::nanoseconds readTimeout, const CancellationFlag* cancelFlag)
        : keys(readKeys), timeout(readTimeout), cancel(cancelFlag) {}

    const ResourceKeys keys;
    const std::chrono::nanoseconds timeout;
    const CancellationFlag* const cancel;  // read only while `open`: the flag may end with the scan

    BriefLock lock;
    std::condition_variable_any answered;  // the walk sleeps on it for the read it awaits
    uint64_t awaited = 0;              // the read the walk sleeps for; 0 while it does not sleep
    bool open = true;                  // false once the walk's WalkReads is gone
    uint64_t round = 0;                // each drop begins a new one; older reads are dropped on return
    uint64_t nextID = 1;
    std::shared_ptr<const EntryContext> context;
    using Reads = std::unordered_map<std::string, Read>;
    using Expected = std::unordered_map<std::string, WalkOrder>;

    Reads reads;  // started and not yet consumed
    // Folders to read ahead, the one the walk reaches soonest on top.
    PlanQueue toRead;
    Expected expected;  // folders the walk will still consume
    std::vector<std::pair<uint64_t, ListingClock::time_point>> aheadStarts;  // reads ahead not yet answered
    size_t held = 0;                       // reads ahead answered and not yet consumed
    std::unordered_set<uint64_t> givenUp;  // reads the walk gave up on, of any root, still running
    std::vector<DirectoryRead> discarded;  // consumed listings, for the next reader that answers to free
    // The entries the walk took out of `reads` and `expected`: the readers
    // made them, so the readers free them too, as they free `discarded`.
    std::vector<Reads::node_type> takenReads;
    std::vector<Expected::node_type> takenPlans;
    // What the walk looks at before it takes the lock to start reads ahead:
    // `held`, the reads ahead in flight and the plan's size, as the last
    // holder of the lock left them.
    std::atomic<size_t> heldSeen{0};
    std::atomic<size_t> inFlightSeen{0};
    std::atomic<size_t> plannedSeen{0};

    // Under the lock, after any change to what the walk looks at.
    void mirror() {
        heldSeen.store(held, std::memory_order_relaxed);
        inFlightSeen.store(aheadStarts.size(), std::memory_order_relaxed);
        plannedSeen.store(toRead.size(), std::memory_order_relaxed);
    }

    // Whether starting reads ahead now is worth the lock. While the walk has
    // listings enough in hand, reads start a few at a time, handed out by
    // one job: the walk's thread then wakes the pool once a batch instead of
    // once a read. Readers stopped by the bound on listings held start again
    // only once there is room for many: restarting them for every listing
    // consumed would cost the walk a wake-up each.
    static bool worthStarting(size_t planned, size_t held, size_t inFlight) {
        if (planned == 0) return false;
        if (held >= heldForBatches && inFlight + batchSize > currentReadAheadLimit()) return false;
        return held + inFlight + refillRoom <= maxHeld;
    }

    // Forgets the round's reads, plan and held listings. Under the lock.
    void drop() {
        ++round;
        // Replaced, not cleared: cleared tables keep the room of the largest
        // root's walk for the rest of the scan.
        reads = decltype(reads)();
        toRead = {};
        expected = {};
        aheadStarts = {};
        held = 0;
        context.reset();
        mirror();
    }

    // Registers a read of `folder` that starts now with a slot its caller
    // took. Under the lock.
    Started startRead(std::string folder, WalkOrder order, bool ahead, ListingClock::time_point now) {
        const uint64_t id = nextID++;
        Read& read = reads.try_emplace(folder).first->second;
        read.id = id;
        read.start = now;
        read.ahead = ahead;
        if (ahead) aheadStarts.emplace_back(id, now);
        return {std::move(folder), id, round, context, std::move(order)};
    }

    bool anyReadAheadOverdue(ListingClock::time_point now) const {
        return std::any_of(aheadStarts.begin(), aheadStarts.end(),
                           [&](const auto& entry) { return entry.second + timeout < now; });
    }

    // Starts up to `most` reads ahead from the plan, as the bounds allow.
    // Under the lock.
    std::vector<Started> startReads(size_t most) {
        std::vector<Started> started;
        const size_t limit = currentReadAheadLimit();
        if (limit == 0 || toRead.empty()) return started;
        const ListingClock::time_point now = ListingClock::now();
        if (anyReadAheadOverdue(now)) return started;
        while (!toRead.empty() && started.size() < most && aheadStarts.size() < limit &&
               held + aheadStarts.size() < maxHeld) {
            const Planned& next = toRead.first();
            if (!expected.contains(next.folder) || reads.contains(next.folder)) {
                toRead.takeFirst();  // consumed, or already being read
                continue;
            }
            if (cancellationRequested(cancel) || !tryTakeListingSlotLeaving(1)) break;
            Planned planned = toRead.takeFirst();
            started.push_back(startRead(std::move(planned.folder), std::move(planned.order), true, now));
        }
        mirror();
        return started;
    }

    // Plans the subfolders an answered listing showed, with `folders` the
    // same subfolders made into entries of `expected` before the lock was
    // taken; those not spliced in (already expected) are left in it. Under
    // the lock.
    void plan(std::vector<Planned> subfolders, Expected& folders) {
        expected.merge(folders);
        for (auto& [folder, order] : folders) expected[folder] = std::move(order);
        for (Planned& subfolder : subfolders) toRead.push(std::move(subfolder));
    }

    // Hands the walk the outcome of `read`, unless it is no longer wanted,
    // and starts up to `followers` of the reads it allows.
    std::vector<Started> answer(const Started& read, DirectoryRead listing, size_t followers) {
        const ListingClock::time_point at = ListingClock::now();
        // Prepared outside the lock, as are the entries the plan adds to `expected`.
        std::vector<Planned> subfolders = subfoldersToRead(listing, read.order);
        Expected folders;
        for (const Planned& subfolder : subfolders) folders.insert_or_assign(subfolder.folder, subfolder.order);
        std::vector<Started> next;
        // Freed once the lock is released.
        std::vector<DirectoryRead> toFree;
        std::vector<Reads::node_type> readsToFree;
        std::vector<Expected::node_type> plansToFree;
        bool wakeWalk = false;
        {
            const std::lock_guard guard(lock);
            toFree.swap(discarded);
            readsToFree.swap(takenReads);
            plansToFree.swap(takenPlans);
            givenUp.erase(read.id);
            if (!open || read.round != round) return next;
            const auto found = reads.find(read.folder);
            if (found == reads.end() || found->second.id != read.id) return next;  // the walk gave up on it
            Read& waiting = found->second;
            if (waiting.ahead) {
                std::erase_if(aheadStarts, [&](const auto& entry) { return entry.first == read.id; });
                ++held;
            }
            waiting.late = at > waiting.start + timeout;
            if (!waiting.late) plan(std::move(subfolders), folders);
            waiting.answer = std::move(listing);
            waiting.arrived.store(true, std::memory_order_release);
            wakeWalk = awaited == read.id;
            next = startReads(followers);  // mirrors the changes above too
        }
        if (wakeWalk) answered.notify_one();
        return next;
    }

    // Runs on the pool with the slot of `read`: lists it, answers it, and
    // goes on with the soonest read that answer allows.
    static void follow(const std::shared_ptr<Shared>& shared, Started read) {
        for (;;) {
            DirectoryRead listing = readListingHoldingSlot(read.folder, shared->keys);
            giveBackListingSlot();
            if (read.context && listing.kind == DirectoryRead::Kind::contents) decideEntries(listing, *read.context);
            std::vector<Started> next = shared->answer(read, std::move(listing), followBatch);
            if (next.empty()) return;
            read = std::move(next.front());
            next.erase(next.begin());
            launchEach(shared, std::move(next));
        }
    }

    // One job per read, each with the slot taken for it, the soonest queued
    // first. A read that cannot be queued answers denied.
    static void launchEach(const std::shared_ptr<Shared>& shared, std::vector<Started> reads) {
        for (size_t next = 0; next < reads.size(); ++next) {
            Started read = std::move(reads[next]);
            if (!runOwningSlot([shared, read] { follow(shared, read); })) answerUnqueued(*shared, read, reads);
        }
    }

    // A read that could not be queued answers denied; the reads that answer
    // allows join `reads`.
    static void answerUnqueued(Shared& shared, const Started& read, std::vector<Started>& reads) {
        std::vector<Started> more = shared.answer(read, outcomeOf(DirectoryRead::Kind::denied), followBatch);
        reads.insert(reads.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }

    // One job that queues the others from the pool before it reads its own
    // folder: the caller pays for one wake of a worker at most.
    static void launchBatch(const std::shared_ptr<Shared>& shared, std::vector<Started> reads) {
        if (reads.size() <= 1) return launchEach(shared, std::move(reads));
        Started first = std::move(reads.front());
        reads.erase(reads.begin());
        if (runOwningSlot([shared, first, rest = reads]() mutable {
                launchEach(shared, std::move(rest));
                follow(shared, std::move(first));
            }))
            return;
        answerUnqueued(*shared, first, reads);
        launchEach(shared, std::move(reads));
    }

    // The walk takes the answer of `folder`. Under the lock.
    DirectoryRead take(const std::string& folder) { return take(reads.find(folder)); }

    DirectoryRead take(Reads::iterator found) {
        Read& read = found->second;
        if (read.ahead) --held;
        mirror();
        DirectoryRead answer = read.late ? outcomeOf(DirectoryRead::Kind::timedOut) : std::move(*read.answer);
        takenReads.push_back(reads.extract(found));
        return answer;
    }

    // The walk stops waiting for `folder`: timedOut, unless its answer
    // arrived after all (it is then taken as arrived, on time or late).
    // Under the lock.
    DirectoryRead giveUp(const std::string& folder) {
        const auto found = reads.find(folder);
        if (found->second.answer) return take(folder);
        const uint64_t id = found->second.id;
        givenUp.insert(id);
        std::erase_if(aheadStarts, [&](const auto& entry) { return entry.first == id; });
        reads.erase(found);
        mirror();
        return outcomeOf(DirectoryRead::Kind::timedOut);
    }
};

WalkReads::WalkReads(ResourceKeys keys, std::chrono::nanoseconds timeout, const CancellationFlag* cancel)
    : timeout_(timeout), cancel_(cancel), shared_(std::make_shared<Shared>(keys, timeout, cancel)) {}

WalkReads::~WalkReads() {
    const std::lock_guard guard(shared_->lock);
    shared_->drop();
    shared_->open = false;
}

void WalkReads::beginRoot(const std::string& folder, std::shared_ptr<const EntryContext> context) {
    {
        const std::lock_guard guard(shared_->lock);
        shared_->drop();
        shared_->context = std::move(context);
        shared_->toRead.push({{}, folder});
        shared_->expected.emplace(folder, WalkOrder{});
        shared_->mirror();
    }
    readAhead();
}

void WalkReads::discard(DirectoryRead&& listing) {
    discards_.push_back(std::move(listing));
    if (discards_.size() >= discardBatch) handOverDiscards();
}

void WalkReads::handOverDiscards() {
    const std::lock_guard guard(shared_->lock);
    auto& discarded = shared_->discarded;
    discarded.insert(discarded.end(), std::make_move_iterator(discards_.begin()),
                     std::make_move_iterator(discards_.end()));
    discards_.clear();
}

void WalkReads::dropAhead() {
    handOverDiscards();
    const std::lock_guard guard(shared_->lock);
    shared_->drop();
}

DirectoryRead WalkReads::consume(const std::string& folder) {
    bool started = false;
    bool allSlotsHang = false;
    WalkOrder order;
    std::optional<DirectoryRead> answered;
    {
        // Once it is no longer expected no reader starts it, so what `reads`
        // says now holds until the walk starts its own read.
        const std::lock_guard guard(shared_->lock);
        if (const auto planned = shared_->expected.find(folder); planned != shared_->expected.end()) {
            order = std::move(planned->second);
            shared_->takenPlans.push_back(shared_->expected.extract(planned));
        }
        const auto read = shared_->reads.find(folder);
        started = read != shared_->reads.end();
        allSlotsHang = shared_->givenUp.size() >= listingSlotCount;
        // Nearly every folder was read ahead and has answered by now: the walk
        // takes it under this same lock, unless a stall or a cancellation
        // decides the outcome instead.
        if (started && read->second.answer && !allSlotsHang && !cancelled()) answered = shared_->take(read);
    }
    if (answered) {
        readAhead();  // keeps the reads going while the walk consumes what is held
        return std::move(*answered);
    }
    if (cancelled()) return outcomeOf(DirectoryRead::Kind::cancelled);
    bool holdingSlot = false;
    if (allSlotsHang) {
        // A walk listing one folder at a time would wait this long for a
        // slot, then stall.
        const PoolWait wait = takeListingSlot(ListingClock::now() + timeout_, cancel_);
        if (wait == PoolWait::cancelled) return outcomeOf(DirectoryRead::Kind::cancelled);
        if (wait != PoolWait::answered) return outcomeOf(DirectoryRead::Kind::stalled);
        holdingSlot = true;
    }
    readAhead();  // keeps the reads going while the walk consumes what is held
    if (!started) {
        if (const auto failed = startOwnRead(folder, holdingSlot, std::move(order))) return outcomeOf(*failed);
    } else if (holdingSlot) {
        giveBackListingSlot();  // the read ahead stands in for the one this slot would have started
    }
    return await(folder);
}

std::optional<DirectoryRead::Kind> WalkReads::startOwnRead(const std::string& folder, bool holdingSlot,
                                                          std::vector<uint32_t> order) {
    if (!holdingSlot) {
        const PoolWait wait = takeListingSlot(ListingClock::now() + timeout_, cancel_);
        if (wait == PoolWait::cancelled) return DirectoryRead::Kind::cancelled;
        if (wait != PoolWait::answered) return DirectoryRead::Kind::stalled;
    }
    std::vector<Started> own;
    {
        const std::lock_guard guard(shared_->lock);
        own.push_back(shared_->startRead(folder, std::move(order), false, ListingClock::now()));
    }
    Shared::launchEach(shared_, std::move(own));
    return std::nullopt;
}

// Waits for the answer of `folder` until its deadline, starting reads ahead
// while it waits.
DirectoryRead WalkReads::await(const std::string& folder) {
    Shared& shared = *shared_;
    const Read* read = nullptr;
    {
        const std::lock_guard guard(shared.lock);
        const auto found = shared.reads.find(folder);
        if (found->second.answer) return shared.take(folder);  // held: nothing to wait for
        read = &found->second;  // stays in place until the walk takes it
    }
    const CancellationFlag::Wake wake(cancel_, [shared = shared_] {
        const std::lock_guard guard(shared->lock);
        shared->answered.notify_all();
    });
    for (;;) {
        ListingClock::time_point deadline;
        {
            const std::lock_guard guard(shared.lock);
            if (read->answer) return shared.take(folder);
            if (cancelled()) return outcomeOf(DirectoryRead::Kind::cancelled);
            deadline = read->start + timeout_;
            if (ListingClock::now() >= deadline) return shared.giveUp(folder);
        }
        readAhead();
        // Most listings answer within microseconds: the walk watches for a
        // moment before it sleeps.
        if (spinUntil(watchTime, [read] { return read->arrived.load(std::memory_order_acquire); })) continue;
        std::unique_lock guard(shared.lock);
        shared.awaited = read->id;
        shared.answered.wait_until(guard, deadline,
                                   [&] { return read->answer.has_value() || cancellationRequested(cancel_); });
        shared.awaited = 0;
    }
}

void WalkReads::readAhead() {
    Shared& shared = *shared_;
    if (!Shared::worthStarting(shared.plannedSeen.load(std::memory_order_relaxed),
                               shared.heldSeen.load(std::memory_order_relaxed),
                               shared.inFlightSeen.load(std::memory_order_relaxed)))
        return;
    std::vector<Started> started;
    {
        const std::lock_guard guard(shared.lock);
        if (!Shared::worthStarting(shared.toRead.size(), shared.held, shared.aheadStarts.size())) return;
        started = shared.startReads(std::numeric_limits<size_t>::max());
    }
    Shared::launchBatch(shared_, std::move(started));
}

void setReadAheadForTesting(std::optional<size_t> maxInFlight) {
    readAheadLimit().store(maxInFlight.value_or(WalkReads::maxInFlight));
}

}  // namespace sparvel
