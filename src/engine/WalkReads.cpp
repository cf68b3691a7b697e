#include "WalkReads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "EntryRules.h"

namespace sparvel {
namespace {

std::atomic<size_t>& readAheadLimit() {
    static std::atomic<size_t> limit{WalkReads::maxInFlight};
    return limit;
}

DirectoryRead outcomeOf(DirectoryRead::Kind kind) {
    DirectoryRead read;
    read.kind = kind;
    return read;
}

}  // namespace

// Where the reads leave their answers. Shared with the reads, so one that
// returns after the walk has moved on, or after the scan has ended, still
// finds it; the answers nobody wants any more are dropped on arrival.
struct WalkReads::Mailbox {
    struct Answer {
        uint64_t id = 0;
        DirectoryRead read;
        ListingClock::time_point at;
    };

    std::mutex lock;
    std::condition_variable changed;
    std::vector<Answer> answers;             // arrived, not yet collected by the walk
    std::atomic<size_t> waiting{0};          // answers.size(), readable without the lock
    std::unordered_set<uint64_t> unwanted;   // reads whose answers are dropped
    std::unordered_set<uint64_t> givenUp;    // reads the walk gave up on that have not returned

    void deliver(uint64_t id, DirectoryRead read) {
        const auto at = ListingClock::now();
        {
            const std::lock_guard guard(lock);
            givenUp.erase(id);
            if (unwanted.erase(id) == 0) {
                answers.push_back({id, std::move(read), at});
                waiting.store(answers.size(), std::memory_order_release);
            }
        }
        changed.notify_all();
    }

    void wake() {
        const std::lock_guard guard(lock);
        changed.notify_all();
    }
};

WalkReads::WalkReads(ResourceKeys keys, std::chrono::nanoseconds timeout, const CancellationFlag* cancel)
    : keys_(keys), timeout_(timeout), cancel_(cancel), mailbox_(std::make_shared<Mailbox>()) {}

WalkReads::~WalkReads() { dropAhead(); }

void WalkReads::beginRoot(const std::string& folder, std::shared_ptr<const EntryContext> context) {
    dropAhead();
    context_ = std::move(context);
    plan_.push({{}, folder});
    expected_.emplace(folder, WalkOrder{});
    readAhead();
}

void WalkReads::dropAhead() {
    {
        const std::lock_guard guard(mailbox_->lock);
        for (const auto& [folder, read] : reads_)
            if (!read.answer) mailbox_->unwanted.insert(read.id);
        mailbox_->answers.clear();
        mailbox_->waiting.store(0, std::memory_order_relaxed);
    }
    // Replaced, not cleared: cleared tables keep the room of the largest
    // root's walk for the rest of the scan.
    reads_ = {};
    folderOfRead_ = {};
    plan_ = {};
    expected_ = {};
    aheadStarts_ = {};
    held_ = 0;
}

DirectoryRead WalkReads::consume(const std::string& folder) {
    WalkOrder order;
    if (const auto planned = expected_.find(folder); planned != expected_.end()) {
        order = std::move(planned->second);
        expected_.erase(planned);
    }
    if (cancelled()) return outcomeOf(DirectoryRead::Kind::cancelled);
    collectAnswers();
    // With every slot held by reads the walk gave up on, a walk listing one
    // folder at a time would wait this long for a slot, then stall.
    bool holdingSlot = false;
    if (givenUpStillRunning() >= listingSlotCount) {
        const PoolWait wait = takeListingSlot(ListingClock::now() + timeout_, cancel_);
        if (wait == PoolWait::cancelled) return outcomeOf(DirectoryRead::Kind::cancelled);
        if (wait != PoolWait::answered) return outcomeOf(DirectoryRead::Kind::stalled);
        holdingSlot = true;
    }
    readAhead();  // keeps the reads going while the walk consumes what is held
    if (!reads_.contains(folder)) {
        if (std::optional<DirectoryRead> failed = startOwnRead(folder, holdingSlot, std::move(order)))
            return std::move(*failed);
    } else if (holdingSlot) {
        giveBackListingSlot();  // the read ahead stands in for the one this slot would have started
    }
    return await(folder);
}

size_t WalkReads::givenUpStillRunning() const {
    const std::lock_guard guard(mailbox_->lock);
    return mailbox_->givenUp.size();
}

uint64_t WalkReads::track(const std::string& folder, bool ahead, WalkOrder order) {
    const uint64_t id = nextID_++;
    Read& read = reads_[folder];
    read.id = id;
    read.order = std::move(order);
    read.start = ListingClock::now();
    read.ahead = ahead;
    folderOfRead_.emplace(id, folder);
    if (ahead) aheadStarts_.emplace_back(id, read.start);
    return id;
}

// The read of `folder`, to run with the slot its caller took; its answer goes
// to the mailbox.
ListingRequest WalkReads::request(const std::string& folder, uint64_t id) const {
    return {folder, [mailbox = mailbox_, id, context = context_](DirectoryRead read) {
                if (context && read.kind == DirectoryRead::Kind::contents) decideEntries(read, *context);
                mailbox->deliver(id, std::move(read));
            }};
}

// Runs the reads with the slots their caller took. Reads that cannot be
// queued answer denied at once.
void WalkReads::run(const std::vector<std::pair<std::string, uint64_t>>& reads) {
    std::vector<ListingRequest> requests;
    requests.reserve(reads.size());
    for (const auto& [folder, id] : reads) requests.push_back(request(folder, id));
    if (runListingsHoldingSlots(std::move(requests), keys_)) return;
    for (const auto& [folder, id] : reads) mailbox_->deliver(id, outcomeOf(DirectoryRead::Kind::denied));
}

std::optional<DirectoryRead> WalkReads::startOwnRead(const std::string& folder, bool holdingSlot, WalkOrder order) {
    if (!holdingSlot) {
        const PoolWait wait = takeListingSlot(ListingClock::now() + timeout_, cancel_);
        if (wait == PoolWait::cancelled) return outcomeOf(DirectoryRead::Kind::cancelled);
        if (wait != PoolWait::answered) return outcomeOf(DirectoryRead::Kind::stalled);
    }
    run({{folder, track(folder, false, std::move(order))}});
    return std::nullopt;
}

// Waits for the answer of `folder` until its deadline, collecting other
// answers and starting reads ahead while it waits.
DirectoryRead WalkReads::await(const std::string& folder) {
    if (reads_.at(folder).answer) return take(folder);  // held: nothing to wait for
    const CancellationFlag::Wake wake(cancel_, [mailbox = mailbox_] { mailbox->wake(); });
    for (;;) {
        collectAnswers();
        const Read& read = reads_.at(folder);
        if (read.answer) return take(folder);
        if (cancelled()) return outcomeOf(DirectoryRead::Kind::cancelled);
        const ListingClock::time_point deadline = deadlineOf(read);
        if (ListingClock::now() >= deadline) return giveUp(folder);
        readAhead();
        if (answerArrivesSoon()) continue;
        std::unique_lock guard(mailbox_->lock);
        mailbox_->changed.wait_until(guard, deadline,
                                     [&] { return !mailbox_->answers.empty() || cancellationRequested(cancel_); });
    }
}

// Watches the mailbox for a moment before the walk goes to sleep: most
// listings answer within microseconds, sooner than a sleeping thread wakes.
bool WalkReads::answerArrivesSoon() const {
    const auto until = ListingClock::now() + watchTime;
    for (unsigned round = 0;; ++round) {
        if (mailbox_->waiting.load(std::memory_order_acquire) > 0) return true;
        if ((round & 63) == 63 && ListingClock::now() >= until) return false;
        __builtin_ia32_pause();
    }
}

// The walk stops waiting for `folder`: timedOut, unless its answer arrived
// after all (it is then taken as arrived, on time or late).
DirectoryRead WalkReads::giveUp(const std::string& folder) {
    const uint64_t id = reads_.at(folder).id;
    {
        const std::lock_guard guard(mailbox_->lock);
        const bool arrived = std::any_of(mailbox_->answers.begin(), mailbox_->answers.end(),
                                         [&](const Mailbox::Answer& answer) { return answer.id == id; });
        if (!arrived) {
            mailbox_->unwanted.insert(id);
            mailbox_->givenUp.insert(id);
        }
    }
    collectAnswers();
    if (reads_.at(folder).answer) return take(folder);
    forget(folder);
    return outcomeOf(DirectoryRead::Kind::timedOut);
}

DirectoryRead WalkReads::take(const std::string& folder) {
    Read& read = reads_.at(folder);
    if (read.ahead) --held_;
    DirectoryRead answer = read.late ? outcomeOf(DirectoryRead::Kind::timedOut) : std::move(*read.answer);
    forget(folder);
    return answer;
}

void WalkReads::forget(const std::string& folder) {
    const auto found = reads_.find(folder);
    if (found == reads_.end()) return;
    const uint64_t id = found->second.id;
    folderOfRead_.erase(id);
    std::erase_if(aheadStarts_, [&](const auto& entry) { return entry.first == id; });
    reads_.erase(found);
}

void WalkReads::collectAnswers() {
    if (mailbox_->waiting.load(std::memory_order_acquire) == 0) return;
    std::vector<Mailbox::Answer> answers;
    {
        const std::lock_guard guard(mailbox_->lock);
        answers.swap(mailbox_->answers);
        mailbox_->waiting.store(0, std::memory_order_relaxed);
    }
    for (Mailbox::Answer& answer : answers) {
        const auto folder = folderOfRead_.find(answer.id);
        if (folder == folderOfRead_.end()) continue;
        Read& read = reads_.at(folder->second);
        read.late = answer.at > deadlineOf(read);
        read.answer = std::move(answer.read);
        if (read.ahead) {
            std::erase_if(aheadStarts_, [&](const auto& entry) { return entry.first == read.id; });
            ++held_;
        }
        if (!read.late && read.answer->kind == DirectoryRead::Kind::contents) expand(*read.answer, read.order);
    }
}

// The subfolders the walk will push when it consumes `listing`, placed in
// the walk's order: the last one pushed is reached first.
void WalkReads::expand(const DirectoryRead& listing, const WalkOrder& order) {
    std::vector<const std::string*> entered;
    for (size_t i = 0; i < listing.entries.size(); ++i)
        if (listing.decisions[i].action == EntryDecision::Action::enterFolder) entered.push_back(&listing.entries[i].url);
    for (size_t i = 0; i < entered.size(); ++i) {
        WalkOrder child = order;
        child.push_back(static_cast<uint32_t>(entered.size() - 1 - i));
        expected_.insert_or_assign(*entered[i], child);
        plan_.push({std::move(child), *entered[i]});
    }
}

bool WalkReads::anyReadAheadOverdue() const {
    if (aheadStarts_.empty()) return false;
    const ListingClock::time_point now = ListingClock::now();
    return std::any_of(aheadStarts_.begin(), aheadStarts_.end(),
                       [&](const auto& entry) { return entry.second + timeout_ < now; });
}

// While the walk has listings enough in hand, the reads it allows start a
// few at a time, handed out by one job: the walk's thread then wakes the
// pool once a batch instead of once a read. With fewer in hand, each read
// starts as soon as it may, since the walk may soon wait for it.
void WalkReads::readAhead() {
    const size_t limit = std::min(readAheadLimit().load(std::memory_order_relaxed), maxInFlight);
    if (limit == 0 || anyReadAheadOverdue()) return;
    if (held_ >= heldForBatches && aheadStarts_.size() + batchSize > limit) return;
    std::vector<std::pair<std::string, uint64_t>> started;
    while (!plan_.empty() && aheadStarts_.size() < limit && held_ + aheadStarts_.size() < maxHeld) {
        const std::string& folder = plan_.top().folder;
        if (!expected_.contains(folder) || reads_.contains(folder)) {
            plan_.pop();  // consumed, or already being read
            continue;
        }
        if (cancelled() || !tryTakeListingSlotLeaving(1)) break;
        Planned next = plan_.top();
        plan_.pop();
        const uint64_t id = track(next.folder, true, std::move(next.order));
        started.emplace_back(std::move(next.folder), id);
    }
    if (!started.empty()) run(started);
}

void setReadAheadForTesting(std::optional<size_t> maxInFlight) {
    readAheadLimit().store(maxInFlight.value_or(WalkReads::maxInFlight));
}

}  // namespace sparvel
