#include "PoolDigests.h"

#include <algorithm>
#include <system_error>

#include "IdenticalFiles.h"
#include "ContentDigest.h"

namespace sparvel {

PoolDigests::PoolDigests(const CancellationFlag* cancel) : cancel_(cancel) {}

// A scan that ends early (cancelled, stalled) does not wait for a long digest.
PoolDigests::~PoolDigests() {
    abandon_.store(true);
    finish();
}

void PoolDigests::added(const std::string& url, int64_t logicalSize) {
    size_t wakes = 0;
    {
        const std::lock_guard guard(lock_);
        if (stopping_) return;
        const size_t member = urls_.size();
        urls_.push_back(url);
        sizes_.push_back(logicalSize);
        known_.partial.emplace_back();
        known_.whole.emplace_back();
        wholeQueued_.push_back(false);
        std::vector<size_t>& same = membersOfSize_[logicalSize];
        same.push_back(member);
        if (same.size() == 2) enqueue(same.front(), false);
        if (same.size() >= 2) enqueue(member, false);
        const size_t queued = same.size() == 2 ? 2 : same.size() > 2 ? 1 : 0;
        wakes = std::min(queued, idle_);
    }
    // One sleeping thread for each job queued. Most files are the first of
    // their size and queue none, and while the threads are all hashing none
    // sleeps: waking for nothing would cost the walk a call into the kernel.
    for (size_t wake = 0; wake < wakes; ++wake) wake_.notify_one();
}

// Under the lock.
void PoolDigests::enqueue(size_t member, bool whole) {
    if (workers_.empty()) startThreads();
    push({member, whole, noPartner, whole ? sizes_[member] : std::min<int64_t>(sizes_[member], partialDigestLimit)});
}

// Under the lock. Once stopping, `finish` joins the threads without the lock:
// none is started then.
void PoolDigests::push(Job job) {
    jobs_.push_back(job);
    queuedBytes_ += job.bytes;
    if (!stopping_ && workers_.size() < mostThreads &&
        queuedBytes_ > backlogPerThread * static_cast<int64_t>(workers_.size()))
        startThread();
}

void PoolDigests::startThreads() {
    for (size_t i = 0; i < threads; ++i) startThread();
}

// A thread that cannot be started leaves the work to the others, or to the
// search after the walk.
void PoolDigests::startThread() {
    try {
        workers_.emplace_back([this] { serve(); });
    } catch (const std::system_error&) {
    }
}

void PoolDigests::serve() {
    for (;;) {
        Job job;
        std::string url;
        {
            std::unique_lock guard(lock_);
            ++idle_;
            wake_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
            --idle_;
            if (stopping_) return;
            job = jobs_.front();
            jobs_.pop_front();
            queuedBytes_ -= job.bytes;
            url = urls_[job.member];
        }
        if (cancellationRequested(cancel_)) continue;
        if (job.partner != noPartner) {
            if (!runWhole(job)) return;
            continue;
        }
        std::optional<Digest> digest = contentDigestUnless(url, partialDigestLimit, job.whole, abandon_, cancel_);
        if (!digest) return;  // abandoned or cancelled part-way
        const std::lock_guard guard(lock_);
        if (job.whole) known_.whole[job.member] = std::move(*digest);
        else recordPartial(job.member, std::move(*digest));
    }
}

// The pair of `job`, compared as it is read. Only a digest read to the end
// is kept: a pair that differs, or reading that stopped part-way, leaves its
// digests to the search. False when the reading was abandoned or cancelled.
bool PoolDigests::runWhole(const Job& job) {
    std::vector<std::string> urls;
    {
        const std::lock_guard guard(lock_);
        urls = {urls_[job.member], urls_[job.partner]};
    }
    std::vector<Digest> digests = wholeDigestsOfAlike(urls, abandon_, cancel_);
    if (abandon_.load() || cancellationRequested(cancel_)) return false;
    const std::lock_guard guard(lock_);
    if (digests[0]) known_.whole[job.member] = std::move(digests[0]);
    if (digests[1]) known_.whole[job.partner] = std::move(digests[1]);
    return true;
}

// Under the lock: members of one size that share a beginning need their
// whole digests. Each beginning of each size remembers its first member, so
// a member costs one look-up however many files share its size.
void PoolDigests::recordPartial(size_t member, Digest digest) {
    known_.partial[member] = digest;
    if (!digest) return;
    std::string key = std::move(*digest);
    const int64_t size = sizes_[member];
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    const auto [found, isFirst] = beginnings_.try_emplace(std::move(key), Beginning{member, false});
    if (isFirst) return;
    Beginning& beginning = found->second;
    if (beginning.paired) {
        queueWhole(member);
    } else {
        beginning.paired = true;
        queuePair(beginning.first, member);
    }
    wake_.notify_one();
}

// Under the lock.
void PoolDigests::queueWhole(size_t member) {
    if (wholeQueued_[member]) return;
    wholeQueued_[member] = true;
    push({member, true, noPartner, sizes_[member]});
}

// Under the lock.
void PoolDigests::queuePair(size_t first, size_t second) {
    wholeQueued_[first] = true;
    wholeQueued_[second] = true;
    push({first, true, second, sizes_[first] + sizes_[second]});
}

KnownDigests PoolDigests::finish() {
    {
        const std::lock_guard guard(lock_);
        stopping_ = true;
        jobs_.clear();
        queuedBytes_ = 0;
    }
    wake_.notify_all();
    workers_.clear();  // joins; each finishes the digest it is computing
    const std::lock_guard guard(lock_);
    return std::move(known_);
}

}  // namespace sparvel
