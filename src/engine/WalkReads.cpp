#include "WalkReads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <string_view>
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

size_t hashOfPath(std::string_view path) { return std::hash<std::string_view>{}(path); }

// A folder of the root's walk, from when an answered listing shows it (or
// the walk reaches it) to the end of the root's walk. Its path, hash and
// order never change: a reader reads them without the lock. The rest changes
// under the lock, except that the walk takes an answer that arrived on time
// without it: the reader wrote the answer before it set `arrived`, and no
// reader touches the folder after that.
struct Folder {
    enum class State {
        planned,   // to be read ahead when the bounds allow
        reading,   // a read of it runs
        answered,  // its read answered; the walk has not taken it yet
        walked,    // the walk has taken it over: no reader starts it
    };
    std::string path;
    size_t hash = 0;  // of `path`
    WalkOrder order;
    std::atomic<State> state{State::planned};
    uint64_t id = 0;  // of its latest read
    ListingClock::time_point start;
    bool ahead = false;
    bool late = false;  // answered after its deadline
    std::optional<DirectoryRead> answer;
    std::atomic<bool> arrived{false};  // its answer is in; the walk watches this without the lock
    // The subfolders its answer showed, in one block that never moves: the
    // plan and the walk point into it.
    std::vector<Folder> children;

    State now() const { return state.load(std::memory_order_acquire); }
    void become(State next) { state.store(next, std::memory_order_release); }
    // From `from` to `next` unless another thread moved it first.
    bool move(State from, State next) { return state.compare_exchange_strong(from, next, std::memory_order_acq_rel); }
};

// The folders of one root's walk, with what the readers decide its listings
// by: the ones no listing showed (the root's own first folder, the
// subfolders of a listing that came late), and through them all the others.
// Reads of a root hold it until they return, so a read that returns after
// its root's walk ended finds its folder still there.
struct Round {
    std::shared_ptr<const EntryContext> context;
    std::deque<Folder> unplanned;  // added to by the walk's thread alone

    Folder& addUnplanned(std::string_view path, size_t hash, Folder::State state) {
        Folder& folder = unplanned.emplace_back();
        folder.path = path;
        folder.hash = hash;
        folder.become(state);
        return folder;
    }
};

// A read as its reader runs it.
struct Started {
    std::shared_ptr<Round> round;
    Folder* folder = nullptr;
    uint64_t id = 0;
};

// The subfolders the walk will push when it consumes `listing`, placed in the
// walk's order: the last one pushed is reached first. Made before the
// readers' lock is taken.
std::vector<Folder> subfoldersToRead(const DirectoryRead& listing, const WalkOrder& order) {
    if (listing.kind != DirectoryRead::Kind::contents) return {};
    size_t count = 0;
    for (const EntryDecision& decision : listing.decisions)
        count += decision.action == EntryDecision::Action::enterFolder ? 1 : 0;
    std::vector<Folder> planned(count);
    size_t next = 0;
    for (size_t i = 0; i < listing.entries.size(); ++i) {
        if (listing.decisions[i].action != EntryDecision::Action::enterFolder) continue;
        Folder& folder = planned[next++];
        folder.path = listing.entries[i].url;
        folder.hash = hashOfPath(folder.path);
        folder.order.reserve(order.size() + 1);
        folder.order = order;
        folder.order.push_back(static_cast<uint32_t>(count - next));
    }
    return planned;
}

// The folders the walk will consume next, as far as the listings it took
// show them: the subfolders of each, until the walk reaches them. Found by
// path on the walk's thread alone, without the lock.
class WalkFrontier {
public:
    void add(Folder& folder) { byPath_.insert_or_assign(Name{folder.path, folder.hash}, &folder); }
    void add(std::vector<Folder>& folders) {
        for (Folder& folder : folders) add(folder);
    }

    // The folder at `path`, no longer on the frontier; none if the listings
    // did not show it.
    Folder* take(std::string_view path, size_t hash) {
        const auto found = byPath_.find(Name{path, hash});
        if (found == byPath_.end()) return nullptr;
        Folder* folder = found->second;
        byPath_.erase(found);
        return folder;
    }

    void clear() { byPath_ = {}; }

private:
    struct Name {
        std::string_view path;
        size_t hash = 0;
        bool operator==(const Name& other) const { return hash == other.hash && path == other.path; }
    };
    struct NameHash {
        size_t operator()(const Name& name) const noexcept { return name.hash; }
    };

    std::unordered_map<Name, Folder*, NameHash> byPath_;
};

// Folders as a heap by their place in the walk: with `Below` std::greater the
// one the walk reaches soonest on top, with std::less the one it reaches
// last. A folder's place never changes while it is in the heap.
template <typename Below>
class FolderHeap {
public:
    bool empty() const { return heap_.empty(); }
    size_t size() const { return heap_.size(); }
    Folder* top() const { return heap_.front(); }

    void push(Folder* folder) {
        heap_.push_back(folder);
        std::push_heap(heap_.begin(), heap_.end(), below);
    }

    void pop() {
        std::pop_heap(heap_.begin(), heap_.end(), below);
        heap_.pop_back();
    }

private:
    static bool below(const Folder* a, const Folder* b) { return Below{}(a->order, b->order); }

    std::vector<Folder*> heap_;
};

// The folders to read ahead: the one the walk reaches soonest first.
using PlanQueue = FolderHeap<std::greater<>>;

// The answered reads ahead the walk has not taken: the one it reaches last
// on top. Folders the walk took leave it once they come up.
class HeldQueue {
public:
    void push(Folder* folder) { heap_.push(folder); }

    Folder* last() {
        while (!heap_.empty() && heap_.top()->now() != Folder::State::answered) heap_.pop();
        return heap_.empty() ? nullptr : heap_.top();
    }

    void popLast() { heap_.pop(); }

private:
    FolderHeap<std::less<>> heap_;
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
    uint64_t nextID = 1;
    // The current root's folders; none between roots. A read of an older
    // round is dropped when it returns.
    std::shared_ptr<Round> round;
    PlanQueue toRead;  // planned folders, the one the walk reaches soonest on top
    HeldQueue heldInOrder;  // answered reads ahead, the one the walk reaches last on top
    const Folder* awaitedFolder = nullptr;  // the folder the walk waits for, never dropped
    std::vector<std::pair<uint64_t, ListingClock::time_point>> aheadStarts;  // reads ahead not yet answered
    // Reads ahead answered and not yet consumed: readers add under the lock,
    // the walk takes away with or without it.
    std::atomic<size_t> held{0};
    std::unordered_set<uint64_t> givenUp;  // reads the walk gave up on, of any root, still running
    std::atomic<size_t> givenUpCount{0};   // its size, for the walk to look at without the lock
    // Consumed listings and the folders of walks that ended, for the next
    // reader that answers to free: the readers made them, and freeing them
    // on the walk's thread would contend with the readers' allocators.
    std::vector<DirectoryRead> discarded;
    std::vector<std::shared_ptr<Round>> endedRounds;
    // What the walk looks at before it takes the lock to start reads ahead:
    // the reads ahead in flight and the plan's size, as the last holder of
    // the lock left them.
    std::atomic<size_t> inFlightSeen{0};
    std::atomic<size_t> plannedSeen{0};
    // The walk's thread alone: where the folders it will reach are.
    WalkFrontier frontier;

    size_t heldNow() const { return held.load(std::memory_order_relaxed); }

    // Under the lock, after any change to what the walk looks at.
    void mirror() {
        givenUpCount.store(givenUp.size(), std::memory_order_relaxed);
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
        return held + inFlight + refillRoom <= heldFreely;
    }

    // Forgets the round's folders, plan and held listings. Under the lock.
    void drop() {
        if (round) endedRounds.push_back(std::move(round));
        // Replaced, not cleared: cleared, they keep the room of the largest
        // root's walk for the rest of the scan.
        toRead = {};
        heldInOrder = {};
        awaitedFolder = nullptr;
        aheadStarts = {};
        held.store(0, std::memory_order_relaxed);
        frontier.clear();
        mirror();
    }

    // Registers a read of `folder` that starts now with a slot its caller
    // took. Under the lock.
    Started startRead(Folder& folder, bool ahead, ListingClock::time_point now) {
        folder.id = nextID++;
        folder.become(Folder::State::reading);
        folder.start = now;
        folder.ahead = ahead;
        folder.late = false;
        folder.arrived.store(false, std::memory_order_relaxed);
        if (ahead) aheadStarts.emplace_back(folder.id, now);
        return {round, &folder, folder.id};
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
        while (!toRead.empty() && started.size() < most && aheadStarts.size() < limit) {
            Folder* next = toRead.top();
            if (next->now() != Folder::State::planned) {
                toRead.pop();  // the walk took it over
                continue;
            }
            if (cancellationRequested(cancel) || !roomFor(*next) || !tryTakeListingSlotLeaving(1)) break;
            toRead.pop();
            started.push_back(startRead(*next, true, now));
        }
        mirror();
        return started;
    }

    // Whether a read ahead of `folder` would keep within the bounds on
    // listings held, counting those of the reads in flight. Under the lock.
    bool roomFor(const Folder& folder) {
        const size_t heldOrComing = heldNow() + aheadStarts.size();
        if (heldOrComing < heldFreely) return true;
        Folder* last = heldInOrder.last();
        if (!last || !(folder.order < last->order)) return false;
        return heldOrComing < maxHeld || dropLastHeld(*last);
    }

    // Makes room for a read the walk needs before `last`, the held listing
    // it reaches last: `last` is planned again and its listing dropped.
    // Readers learn of a folder only when its parent answers, so once the
    // bound is reached the listings held may all be of folders the walk
    // reaches after one it has just learned of; without this, the walk would
    // read that folder and all below it itself, one at a time. Under the
    // lock; false when the walk took `last` just now.
    bool dropLastHeld(Folder& last) {
        if (&last == awaitedFolder || !last.move(Folder::State::answered, Folder::State::planned)) return false;
        heldInOrder.popLast();
        held.fetch_sub(1, std::memory_order_relaxed);
        last.arrived.store(false, std::memory_order_relaxed);
        discarded.push_back(std::move(*last.answer));
        last.answer.reset();
        toRead.push(&last);
        return true;
    }

    // Plans the subfolders an answered listing showed. Under the lock.
    void plan(Folder& folder, std::vector<Folder> subfolders) {
        if (!folder.children.empty()) return;  // planned by an earlier read of it
        folder.children = std::move(subfolders);
        for (Folder& child : folder.children) toRead.push(&child);
    }

    // Hands the walk the outcome of `read`, unless it is no longer wanted,
    // and starts up to `followers` of the reads it allows.
    std::vector<Started> answer(const Started& read, DirectoryRead listing, size_t followers) {
        const ListingClock::time_point at = ListingClock::now();
        // Prepared outside the lock: the folder's order never changes.
        std::vector<Folder> subfolders = subfoldersToRead(listing, read.folder->order);
        std::vector<Started> next;
        // Freed once the lock is released.
        std::vector<DirectoryRead> toFree;
        std::vector<std::shared_ptr<Round>> roundsToFree;
        bool wakeWalk = false;
        {
            const std::lock_guard guard(lock);
            toFree.swap(discarded);
            roundsToFree.swap(endedRounds);
            if (!givenUp.empty() && givenUp.erase(read.id) > 0) mirror();
            if (!open || read.round != round) return next;
            Folder& folder = *read.folder;
            // Unless the walk gave up on it:
            if (folder.id != read.id || folder.now() != Folder::State::reading) return next;
            if (folder.ahead) {
                std::erase_if(aheadStarts, [&](const auto& entry) { return entry.first == read.id; });
                held.fetch_add(1, std::memory_order_relaxed);
                heldInOrder.push(&folder);
            }
            folder.late = at > folder.start + timeout;
            if (!folder.late) plan(folder, std::move(subfolders));
            folder.answer = std::move(listing);
            folder.become(Folder::State::answered);
            folder.arrived.store(true, std::memory_order_release);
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
            DirectoryRead listing = readListingHoldingSlot(read.folder->path, shared->keys);
            giveBackListingSlot();
            const EntryContext* context = read.round->context.get();
            if (context && listing.kind == DirectoryRead::Kind::contents) decideEntries(listing, *context);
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

    // Whether the walk has taken over the answer of `folder` without the
    // lock: it has arrived, no stall or cancellation decides instead, and no
    // reader dropped it first to make room.
    bool claimedWithoutLock(Folder& folder) {
        return folder.arrived.load(std::memory_order_acquire) &&
               givenUpCount.load(std::memory_order_relaxed) < listingSlotCount && !cancellationRequested(cancel) &&
               folder.move(Folder::State::answered, Folder::State::walked);
    }

    // The walk takes the answer of `folder`, under the lock or, once it has
    // arrived on time, without it. Its subfolders join the frontier.
    DirectoryRead take(Folder& folder) {
        if (folder.ahead) held.fetch_sub(1, std::memory_order_relaxed);
        folder.become(Folder::State::walked);
        frontier.add(folder.children);
        DirectoryRead answer = std::move(*folder.answer);
        folder.answer.reset();
        if (!folder.late) return answer;
        discarded.push_back(std::move(answer));  // under the lock
        return outcomeOf(DirectoryRead::Kind::timedOut);
    }

    // The walk stops waiting for `folder`: timedOut, unless its answer
    // arrived after all (it is then taken as arrived, on time or late).
    // Under the lock.
    DirectoryRead giveUp(Folder& folder) {
        if (folder.now() == Folder::State::answered) return take(folder);
        const uint64_t id = folder.id;
        givenUp.insert(id);
        std::erase_if(aheadStarts, [&](const auto& entry) { return entry.first == id; });
        folder.become(Folder::State::walked);
        mirror();
        return outcomeOf(DirectoryRead::Kind::timedOut);
    }

    // The walk's own read of `folder`, with the slot it holds or one it waits
    // for; the outcome when it cannot start.
    static std::optional<DirectoryRead::Kind> startOwnRead(const std::shared_ptr<Shared>& shared, Folder& folder,
                                                           bool holdingSlot) {
        if (!holdingSlot) {
            const PoolWait wait = takeListingSlot(ListingClock::now() + shared->timeout, shared->cancel);
            if (wait == PoolWait::cancelled) return DirectoryRead::Kind::cancelled;
            if (wait != PoolWait::answered) return DirectoryRead::Kind::stalled;
        }
        std::vector<Started> own;
        {
            const std::lock_guard guard(shared->lock);
            own.push_back(shared->startRead(folder, false, ListingClock::now()));
        }
        launchEach(shared, std::move(own));
        return std::nullopt;
    }

    // Waits for the answer of `folder` until its deadline, starting reads ahead
    // while it waits. The folder's entry stays in place until the root's walk
    // ends.
    static DirectoryRead await(const std::shared_ptr<Shared>& self, Folder& folder) {
        Shared& shared = *self;
        const auto arrived = [&folder] { return folder.now() == Folder::State::answered; };
        {
            const std::lock_guard guard(shared.lock);
            if (arrived()) return shared.take(folder);  // held: nothing to wait for
        }
        const CancellationFlag::Wake wake(shared.cancel, [self] {
            const std::lock_guard guard(self->lock);
            self->answered.notify_all();
        });
        for (;;) {
            ListingClock::time_point deadline;
            {
                const std::lock_guard guard(shared.lock);
                if (arrived()) return shared.take(folder);
                if (cancellationRequested(shared.cancel)) return outcomeOf(DirectoryRead::Kind::cancelled);
                deadline = folder.start + shared.timeout;
                if (ListingClock::now() >= deadline) return shared.giveUp(folder);
            }
            readAhead(self);
            // Most listings answer within microseconds: the walk watches for a
            // moment before it sleeps.
            if (spinUntil(watchTime, [&folder] { return folder.arrived.load(std::memory_order_acquire); })) continue;
            std::unique_lock guard(shared.lock);
            shared.awaited = folder.id;
            shared.answered.wait_until(guard, deadline,
                                       [&] { return arrived() || cancellationRequested(shared.cancel); });
            shared.awaited = 0;
        }
    }

    // Starts the reads ahead that the answers so far allow.
    static void readAhead(const std::shared_ptr<Shared>& self) {
        Shared& shared = *self;
        if (!Shared::worthStarting(shared.plannedSeen.load(std::memory_order_relaxed), shared.heldNow(),
                                   shared.inFlightSeen.load(std::memory_order_relaxed)))
            return;
        std::vector<Started> started;
        {
            const std::lock_guard guard(shared.lock);
            if (!Shared::worthStarting(shared.toRead.size(), shared.heldNow(), shared.aheadStarts.size())) return;
            started = shared.startReads(std::numeric_limits<size_t>::max());
        }
        launchBatch(self, std::move(started));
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
    auto round = std::make_shared<Round>();
    round->context = std::move(context);
    Folder& first = round->addUnplanned(folder, hashOfPath(folder), Folder::State::planned);
    {
        const std::lock_guard guard(shared_->lock);
        shared_->drop();
        shared_->round = std::move(round);
        shared_->toRead.push(&first);
        shared_->frontier.add(first);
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
    Shared& shared = *shared_;
    const size_t hash = hashOfPath(folder);
    Folder* entry = shared.frontier.take(folder, hash);
    // Nearly every folder was read ahead and has answered by now: the walk
    // takes it without the lock.
    if (entry && shared.claimedWithoutLock(*entry)) {
        DirectoryRead answer;
        if (entry->late) {
            const std::lock_guard guard(shared.lock);  // a late listing goes to the readers to free
            answer = shared.take(*entry);
        } else {
            answer = shared.take(*entry);
        }
        readAhead();  // keeps the reads going while the walk consumes what is held
        return answer;
    }
    if (!entry) entry = &shared.round->addUnplanned(folder, hash, Folder::State::walked);
    bool started = false;
    bool allSlotsHang = false;
    std::optional<DirectoryRead> answered;
    {
        // Once the walk has taken a folder over no reader starts it, so what
        // its entry says now holds until the walk starts its own read.
        const std::lock_guard guard(shared.lock);
        const Folder::State state = entry->now();
        shared.awaitedFolder = entry;
        started = state == Folder::State::reading || state == Folder::State::answered;
        if (state == Folder::State::planned) entry->become(Folder::State::walked);
        allSlotsHang = shared.givenUp.size() >= listingSlotCount;
        // Taken under this same lock, unless a stall or a cancellation
        // decides the outcome instead.
        if (state == Folder::State::answered && !allSlotsHang && !cancelled()) answered = shared.take(*entry);
    }
    if (answered) {
        readAhead();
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
        if (const auto failed = Shared::startOwnRead(shared_, *entry, holdingSlot)) return outcomeOf(*failed);
    } else if (holdingSlot) {
        giveBackListingSlot();  // the read ahead stands in for the one this slot would have started
    }
    return Shared::await(shared_, *entry);
}

void WalkReads::readAhead() { Shared::readAhead(shared_); }

void setReadAheadForTesting(std::optional<size_t> maxInFlight) {
    readAheadLimit().store(maxInFlight.value_or(WalkReads::maxInFlight));
}

}  // namespace sparvel
