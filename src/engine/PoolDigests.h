#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "CancellationFlag.h"
#include "IdenticalFiles.h"

namespace sparvel {

// The digests of the duplicate pool that can be known before the walk ends,
// computed on a few threads while the walk still runs: the partial digest of
// every member of a size that a second member has joined, and the whole
// digest of every member whose partial digest another member of its size
// shares. The first two members of one size and beginning are compared as
// they are read and hashed once when identical (wholeDigestsOfAlike); a pair
// that differs is left to the search. A digest depends only on the file's
// content, so the search that uses them finds what it would find computing
// each one itself.
class PoolDigests {
public:
    using Digest = std::optional<std::string>;  // none: the file could not be read

    explicit PoolDigests(const CancellationFlag* cancel);
    ~PoolDigests();
    PoolDigests(const PoolDigests&) = delete;
    PoolDigests& operator=(const PoolDigests&) = delete;

    // The pool's next member (its position is the number added before it).
    void added(const std::string& url, int64_t logicalSize);

    // Starts nothing more, waits for the digests under way and gives what is known.
    KnownDigests finish();

    // Threads that compute digests during the walk: this many at first, and
    // one more, up to `mostThreads`, each time the reading queued exceeds
    // `backlogPerThread` for every thread: a short walk that meets many
    // large files of equal size gets more help than a long one that meets few.
    static constexpr size_t threads = 4;
    static constexpr size_t mostThreads = 8;
    static constexpr int64_t backlogPerThread = 128 << 20;

private:
    static constexpr size_t noPartner = static_cast<size_t>(-1);

    struct Job {
        size_t member = 0;
        bool whole = false;
        size_t partner = noPartner;  // whole: the member compared with it, if any
        int64_t bytes = 0;           // the reading it takes
    };

    // The first members of one size that share a beginning.
    struct Beginning {
        size_t first = 0;
        bool paired = false;  // a second member joined it
    };

    void enqueue(size_t member, bool whole);
    void push(Job job);
    void startThread();
    void serve();
    bool runWhole(const Job& job);
    void recordPartial(size_t member, Digest digest);
    void queueWhole(size_t member);
    void queuePair(size_t first, size_t second);
    void startThreads();

    const CancellationFlag* const cancel_;
    std::atomic<bool> abandon_{false};
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    int64_t queuedBytes_ = 0;  // the reading the jobs in `jobs_` take
    bool stopping_ = false;
    size_t idle_ = 0;  // threads waiting for a job
    std::vector<std::string> urls_;
    std::vector<int64_t> sizes_;
    std::unordered_map<int64_t, std::vector<size_t>> membersOfSize_;
    std::unordered_map<std::string, Beginning> beginnings_;  // by partial digest and size
    KnownDigests known_;
    std::vector<bool> wholeQueued_;
    std::vector<std::jthread> workers_;
};

}  // namespace sparvel
