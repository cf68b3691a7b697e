#include "DirectoryListing.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "DirectoryContents.h"
#include "SpinWait.h"
#include "TestSeam.h"

namespace sparvel {
namespace {

constexpr int maxReadsInFlight = listingSlotCount;

// How long a worker watches the queue for the next read before it sleeps.
constexpr auto spinTime = std::chrono::microseconds(50);

// A fixed set of worker threads fed by one queue. It is created once and
// never destroyed: a read that hangs keeps its thread, and process exit must
// not wait for it.
class ListingPool {
public:
    static ListingPool& shared() {
        static ListingPool* pool = new ListingPool();
        return *pool;
    }

    // A worker that is still watching the queue takes the work without being
    // woken; it is the one that just finished a read, so its caches are warm.
    // But each watcher takes one job: once the queue holds more jobs than
    // workers watch, every further job wakes a sleeper of its own, so none
    // waits for a worker whose read may hang.
    void submit(std::function<void()> work) {
        bool watchersSuffice = false;
        {
            const std::lock_guard guard(lock_);
            queue_.push_back(std::move(work));
            queued_.store(queue_.size(), std::memory_order_release);
            watchersSuffice = queue_.size() <= watching_;
        }
        if (!watchersSuffice) wake_.notify_one();
    }

private:
    // A thread that cannot be started leaves fewer workers; queued reads
    // then wait longer and their callers see timedOut, never an exception.
    ListingPool() {
        for (int i = 0; i < maxReadsInFlight; ++i) {
            try {
                std::thread([this] { serve(); }).detach();
            } catch (...) {
                break;
            }
        }
    }

    [[noreturn]] void serve() {
        pthread_setname_np(pthread_self(), "sparvel-listing");  // tells the pool apart in profilers and `top -H`
        bool justWorked = false;
        for (;;) {
            std::function<void()> work = next(justWorked);
            work();
            justWorked = true;
        }
    }

    // The next piece of work. After a read the worker watches the queue for a
    // moment (counted in `watching_`, which `submit` reads under the lock, so
    // no work is left without a worker), then sleeps until woken.
    std::function<void()> next(bool justWorked) {
        if (justWorked) {
            {
                const std::lock_guard guard(lock_);
                ++watching_;
            }
            spinUntil(spinTime, [this] { return queued_.load(std::memory_order_acquire) > 0; });
        }
        std::unique_lock guard(lock_);
        if (justWorked) --watching_;
        wake_.wait(guard, [this] { return !queue_.empty(); });
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        queued_.store(queue_.size(), std::memory_order_release);
        return work;
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::atomic<size_t> queued_{0};  // queue_.size(), readable without the lock
    size_t watching_ = 0;            // workers watching the queue instead of sleeping
};

// One slot per job that may be in flight across the process. A counting
// semaphore whose waiters can also be woken by a cancellation request, which
// the library's semaphore cannot. Every read takes and gives back a slot, so
// the count is an atomic that a taker or giver changes without the lock; the
// lock only orders a waiter's last look at the count with its sleep. Never
// destroyed, for the same reason as the pool.
class ListingSlots {
public:
    static ListingSlots& shared() {
        static auto* slots = new ListingSlots();
        return *slots;
    }

    PoolWait take(ListingClock::time_point deadline, const CancellationFlag* cancel) {
        if (cancellationRequested(cancel)) return PoolWait::cancelled;
        if (tryTakeLeaving(0)) return PoolWait::answered;  // the common case: nothing needs to wait
        const CancellationFlag::Wake wake(cancel, [this] {
            const std::lock_guard guard(lock_);
            freed_.notify_all();
        });
        std::unique_lock guard(lock_);
        // Counted before the last look at the count: a giver that does not
        // see this waiter gave its slot back before that look.
        waiting_.fetch_add(1);
        bool taken = false;
        freed_.wait_until(guard, deadline, [&] {
            if (cancellationRequested(cancel)) return true;
            taken = tryTakeLeaving(0);
            return taken;
        });
        waiting_.fetch_sub(1);
        if (taken) return PoolWait::answered;
        return cancellationRequested(cancel) ? PoolWait::cancelled : PoolWait::stalled;
    }

    bool tryTakeLeaving(int spare) {
        int free = free_.load();
        while (free > spare)
            if (free_.compare_exchange_weak(free, free - 1)) return true;
        return false;
    }

    // Every waiter is woken: one woken by its own cancellation passes a
    // slot by, so waking only one could leave a free slot unseen.
    void giveBack() {
        free_.fetch_add(1);
        if (waiting_.load() == 0) return;
        {
            // Taken so that a waiter between its last look and its sleep
            // is asleep before the wake-up.
            const std::lock_guard guard(lock_);
        }
        freed_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable freed_;
    std::atomic<int> free_{maxReadsInFlight};
    std::atomic<int> waiting_{0};  // takers that may sleep, counted under the lock
};

// The read the pool runs; tests swap it.
TestSeam<DirectoryReader>& readerSeam() {
    static auto* seam = new TestSeam<DirectoryReader>(directoryContents);
    return *seam;
}

std::shared_ptr<const DirectoryReader> currentReader() { return readerSeam().current(); }

// Any failure of the read, a thrown one included, answers denied.
DirectoryRead readFolder(const DirectoryReader& reader, const std::string& url, ResourceKeys keys) {
    DirectoryRead outcome;
    try {
        DirectoryContents contents = reader(url, keys);
        if (contents.entries) {
            outcome.kind = DirectoryRead::Kind::contents;
            outcome.entries = std::move(*contents.entries);
        } else {
            outcome.error = contents.error;
        }
    } catch (...) {
        outcome = DirectoryRead{};
    }
    return outcome;
}

DirectoryRead outcomeOf(DirectoryRead::Kind kind) {
    DirectoryRead read;
    read.kind = kind;
    return read;
}

DirectoryRead::Kind kindOf(PoolWait wait) {
    switch (wait) {
        case PoolWait::answered: break;
        case PoolWait::timedOut: return DirectoryRead::Kind::timedOut;
        case PoolWait::stalled: return DirectoryRead::Kind::stalled;
        case PoolWait::cancelled: return DirectoryRead::Kind::cancelled;
    }
    return DirectoryRead::Kind::contents;
}

}  // namespace

PoolWait takeListingSlot(ListingClock::time_point deadline, const CancellationFlag* cancel) {
    return ListingSlots::shared().take(deadline, cancel);
}

// The slot is given back only when the work returns: a hung job keeps it for
// as long as it hangs, even after its caller has stopped waiting.
bool runHoldingSlot(std::function<void()> work) {
    std::function<void()> givingBack;
    try {
        givingBack = [work = std::move(work)] {
            if (work) work();
            ListingSlots::shared().giveBack();
        };
    } catch (...) {
        ListingSlots::shared().giveBack();
        return false;
    }
    return runOwningSlot(std::move(givingBack));
}

DirectoryRead listDirectory(const std::string& url, ResourceKeys keys, std::chrono::nanoseconds timeout) {
    return listDirectory(url, keys, timeout, nullptr);
}

DirectoryRead listDirectory(const std::string& url, ResourceKeys keys, std::chrono::nanoseconds timeout,
                            const CancellationFlag* cancel) {
    PoolJob<DirectoryRead> listing = startListing(url, keys, ListingClock::now() + timeout, cancel);
    return awaitListing(listing, ListingClock::now() + timeout, cancel);
}

bool tryTakeListingSlotLeaving(int spare) { return ListingSlots::shared().tryTakeLeaving(spare); }

void giveBackListingSlot() { ListingSlots::shared().giveBack(); }

bool runOwningSlot(std::function<void()> work) {
    try {
        ListingPool::shared().submit(std::move(work));
        return true;
    } catch (...) {
        ListingSlots::shared().giveBack();
        return false;
    }
}

DirectoryRead readListingHoldingSlot(const std::string& url, ResourceKeys keys) {
    return readFolder(*currentReader(), url, keys);
}

PoolJob<DirectoryRead> startListing(const std::string& url, ResourceKeys keys, ListingClock::time_point slotDeadline,
                                    const CancellationFlag* cancel) {
    return startPoolJob([url, keys, reader = currentReader()] { return readFolder(*reader, url, keys); },
                        outcomeOf(DirectoryRead::Kind::denied), slotDeadline, cancel);
}

DirectoryRead awaitListing(const PoolJob<DirectoryRead>& listing, ListingClock::time_point deadline,
                           const CancellationFlag* cancel) {
    if (listing.start != PoolWait::answered) return outcomeOf(kindOf(listing.start));
    const PoolWait wait = listing.reply->await(deadline, cancel);
    if (wait == PoolWait::answered) return listing.reply->take();
    return outcomeOf(kindOf(wait));
}

void setDirectoryReaderForTesting(DirectoryReader reader) { readerSeam().replace(std::move(reader)); }

}  // namespace sparvel
