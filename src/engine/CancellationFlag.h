#pragma once
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace sparvel {

// A stop request shared by a scan and the task waiting for it. Once set it
// stays set. Shared through std::shared_ptr; lives while either side holds it.
// A thread blocked on something else (a listing slot, an answer) registers a
// Wake so that the request reaches it at once instead of after its deadline.
class CancellationFlag {
public:
    void requestCancellation() {
        value_.store(true, std::memory_order_release);
        // After the value is set, so a woken waiter sees it. The wakers are
        // called under their own lock, never under the value's: a waker takes
        // its waiter's lock, and the waiter reads the value while holding it.
        std::lock_guard guard(wakersLock_);
        for (const std::function<void()>* wake : wakers_) (*wake)();
    }
    // Read for every entry a walk handles, so it takes no lock.
    bool isCancelled() const { return value_.load(std::memory_order_acquire); }

    // While alive, `wake` is called once when cancellation is requested
    // later. A waiter registers before it checks the flag and blocks, and
    // must not hold the lock that `wake` takes while registering or leaving.
    class Wake {
    public:
        Wake(const CancellationFlag* flag, std::function<void()> wake) : flag_(flag), wake_(std::move(wake)) {
            if (!flag_) return;
            std::lock_guard guard(flag_->wakersLock_);
            flag_->wakers_.push_back(&wake_);
        }
        ~Wake() {
            if (!flag_) return;
            std::lock_guard guard(flag_->wakersLock_);
            auto& wakers = flag_->wakers_;
            wakers.erase(std::find(wakers.begin(), wakers.end(), &wake_));
        }
        Wake(const Wake&) = delete;
        Wake& operator=(const Wake&) = delete;

    private:
        const CancellationFlag* flag_;
        std::function<void()> wake_;
    };

private:
    std::atomic<bool> value_{false};
    mutable std::mutex wakersLock_;
    mutable std::vector<const std::function<void()>*> wakers_;
};

// True when `flag` is set. Without a flag there is no task runtime to ask
// here, so the answer is false.
inline bool cancellationRequested(const CancellationFlag* flag) { return flag && flag->isCancelled(); }

}  // namespace sparvel
