#pragma once
#include <memory>
#include <mutex>

namespace sparvel {

// A stop request shared by a scan and the task waiting for it. Once set it
// stays set. Shared through std::shared_ptr; lives while either side holds it.
class CancellationFlag {
public:
    void requestCancellation() {
        std::lock_guard guard(lock_);
        value_ = true;
    }
    bool isCancelled() const {
        std::lock_guard guard(lock_);
        return value_;
    }

private:
    mutable std::mutex lock_;
    bool value_ = false;
};

// True when `flag` is set. Without a flag there is no task runtime to ask
// here, so the answer is false.
inline bool cancellationRequested(const CancellationFlag* flag) { return flag && flag->isCancelled(); }

}  // namespace sparvel
