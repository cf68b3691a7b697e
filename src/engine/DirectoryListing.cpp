#include "DirectoryListing.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <thread>
#include <utility>

#include "DirectoryContents.h"

namespace sparvel {
namespace {

constexpr int maxReadsInFlight = 24;

// How long a worker watches the queue for the next read before it sleeps.
constexpr auto spinTime = std::chrono::microseconds(50);

// Watches `done` until it holds or `spinTime` has passed; true when it holds.
template <typename Done>
bool spinUntil(Done&& done) {
    const auto until = std::chrono::steady_clock::now() + spinTime;
    for (unsigned round = 0;; ++round) {
        if (done()) return true;
        if ((round & 63) == 63 && std::chrono::steady_clock::now() >= until) return false;
        __builtin_ia32_pause();
    }
}

// The mailbox of one listing, shared by the waiting caller and the worker.
// The worker writes `value` and sets `answered` under `lock`, then signals
// `ready` once; a caller that gave up simply drops its share, so a late answer
// lands here and is never read. A condition variable rather than a semaphore:
// the library's semaphore spins with sched_yield before it sleeps, which costs
// more than the listing itself on small folders.
struct DirectoryReply {
    std::mutex lock;
    std::condition_variable ready;
    bool answered = false;
    DirectoryRead value;  // denied until the read answers

    void answer(DirectoryRead outcome) {
        {
            const std::lock_guard guard(lock);
            value = std::move(outcome);
            answered = true;
        }
        ready.notify_one();
    }

    // The answer, or none when it did not come before `deadline`.
    std::optional<DirectoryRead> await(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock guard(lock);
        if (!ready.wait_until(guard, deadline, [this] { return answered; }))
            return std::nullopt;
        return std::move(value);
    }
};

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
    void submit(std::function<void()> work) {
        bool someoneWatching = false;
        {
            const std::lock_guard guard(lock_);
            queue_.push_back(std::move(work));
            queued_.store(queue_.size(), std::memory_order_release);
            someoneWatching = watching_ > 0;
        }
        if (!someoneWatching) wake_.notify_one();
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
            spinUntil([this] { return queued_.load(std::memory_order_acquire) > 0; });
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
    int watching_ = 0;               // workers watching the queue instead of sleeping
};

// One value per listing that may be in flight across the process. Never
// destroyed, for the same reason as the pool.
std::counting_semaphore<maxReadsInFlight>& directoryReadSlots() {
    static auto* slots = new std::counting_semaphore<maxReadsInFlight>(maxReadsInFlight);
    return *slots;
}

// The read the pool runs; tests swap it.
struct ReaderSeam {
    std::mutex lock;
    std::shared_ptr<const DirectoryReader> reader;
};

ReaderSeam& readerSeam() {
    static auto* seam = new ReaderSeam{{}, std::make_shared<const DirectoryReader>(directoryContents)};
    return *seam;
}

std::shared_ptr<const DirectoryReader> currentReader() {
    ReaderSeam& seam = readerSeam();
    const std::lock_guard guard(seam.lock);
    return seam.reader;
}

// Any failure of the read, a thrown one included, answers denied.
DirectoryRead readFolder(const DirectoryReader& reader, const std::string& url, ResourceKeys keys) {
    DirectoryRead outcome;
    try {
        if (auto entries = reader(url, keys)) {
            outcome.kind = DirectoryRead::Kind::contents;
            outcome.entries = std::move(*entries);
        }
    } catch (...) {
        outcome = DirectoryRead{};
    }
    return outcome;
}

// Answers the reply, then gives the slot back: the slot stays taken for as
// long as the read itself runs, even after its caller has stopped waiting.
void performRead(const std::shared_ptr<DirectoryReply>& reply, const std::string& url, ResourceKeys keys,
                 const std::shared_ptr<const DirectoryReader>& reader) {
    reply->answer(readFolder(*reader, url, keys));
    directoryReadSlots().release();
}

DirectoryRead outcomeOf(DirectoryRead::Kind kind) {
    DirectoryRead read;
    read.kind = kind;
    return read;
}

}  // namespace

DirectoryRead listDirectory(const std::string& url, ResourceKeys keys, std::chrono::nanoseconds timeout) {
    using Clock = std::chrono::steady_clock;
    if (!directoryReadSlots().try_acquire_until(Clock::now() + timeout)) return outcomeOf(DirectoryRead::Kind::stalled);

    std::shared_ptr<DirectoryReply> reply;
    try {
        reply = std::make_shared<DirectoryReply>();
        ListingPool::shared().submit(
            [reply, url, keys, reader = currentReader()] { performRead(reply, url, keys, reader); });
    } catch (...) {
        // Nothing was started, so the slot is ours to give back.
        directoryReadSlots().release();
        return outcomeOf(DirectoryRead::Kind::denied);
    }

    std::optional<DirectoryRead> answer = reply->await(Clock::now() + timeout);
    if (!answer) return outcomeOf(DirectoryRead::Kind::timedOut);
    return std::move(*answer);
}

void setDirectoryReaderForTesting(DirectoryReader reader) {
    auto replacement = std::make_shared<const DirectoryReader>(reader ? std::move(reader) : DirectoryReader(directoryContents));
    ReaderSeam& seam = readerSeam();
    const std::lock_guard guard(seam.lock);
    seam.reader = std::move(replacement);
}

}  // namespace sparvel
