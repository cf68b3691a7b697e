#pragma once
#include <memory>
#include <mutex>
#include <utility>

namespace sparvel {

// A function that tests may swap while other threads call it. `current()` hands out a
// reference-counted copy, so a swap never pulls the function from under a caller.
// Callers keep their seam in a never-destroyed static: worker threads may still read it
// while the process exits.
template <typename Function>
class TestSeam {
public:
    explicit TestSeam(Function standard = {}) : standard_(std::move(standard)), current_(wrapped(standard_)) {}

    std::shared_ptr<const Function> current() const {
        const std::lock_guard guard(lock_);
        return current_;
    }

    // An empty function puts the standard one back.
    void replace(Function replacement) {
        auto next = wrapped(replacement ? std::move(replacement) : standard_);
        const std::lock_guard guard(lock_);
        current_ = std::move(next);
    }

    // Runs the current function, if there is one.
    template <typename... Arguments>
    void runIfSet(Arguments&&... arguments) const {
        if (const auto function = current(); *function) (*function)(std::forward<Arguments>(arguments)...);
    }

private:
    static std::shared_ptr<const Function> wrapped(Function function) {
        return std::make_shared<const Function>(std::move(function));
    }

    const Function standard_;
    mutable std::mutex lock_;
    std::shared_ptr<const Function> current_;
};

}  // namespace sparvel
