#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace sparvel {

// Calls `body(i)` once for every i in [0, count) on up to `workers` threads
// (the machine's hardware threads when 0), the calling thread among them, and
// returns when all calls have returned. Indices are handed out in ascending
// order; `body` must be safe to run concurrently and must not throw. When no
// further thread can be started, the threads running (at least the caller)
// do all the work.
template <typename Body>
void parallelFor(size_t count, Body&& body, size_t workers = 0) {
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    workers = std::min(workers, count);
    if (workers <= 1) {
        for (size_t i = 0; i < count; ++i) body(i);
        return;
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next.fetch_add(1, std::memory_order_relaxed)) {
            body(i);
        }
    };
    std::vector<std::jthread> helpers;
    helpers.reserve(workers - 1);
    try {
        for (size_t w = 1; w < workers; ++w) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Too many threads already: carry on with the ones that started.
    }
    work();
}

}  // namespace sparvel
