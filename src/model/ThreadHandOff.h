#pragma once
#include <QCoreApplication>
#include <QMetaObject>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "AnnouncedWork.h"
#include "Mailbox.h"

// How work leaves the main thread and how its results come back.
namespace sparvel {

// Runs `action` on the main thread, after the events already queued there.
template <class Action>
void postToMainThread(Action action) {
    const HandingOver handingOver;
    QMetaObject::invokeMethod(QCoreApplication::instance(), AnnouncedWork(std::move(action)), Qt::QueuedConnection);
}

// Starts `job` on a thread of its own that nothing awaits.
template <class Job>
void startDetached(Job job) {
    try {
        std::thread(job).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the pool's threads still run it, though quitting then waits for it.
        startOnGlobalPool(std::move(job));
    }
}

// Runs `work` on the global queue (the thread pool), then `then` with its
// value on the mailbox's receiver's thread, unless the receiver is gone by then.
template <class Work, class Then>
void runOnGlobalQueue(std::shared_ptr<Mailbox> mailbox, Work work, Then then) {
    // Nothing awaits the job: it reports back itself.
    auto job = [mailbox = std::move(mailbox), work = std::move(work), then = std::move(then)]() mutable {
        mailbox->deliver([then = std::move(then), value = work()]() mutable { then(std::move(value)); });
    };
    startOnGlobalPool(std::move(job));
}

// Releases a replaced collection of results on a worker thread: freeing a
// hundred thousand items would hold the main thread for tens of milliseconds.
// The items are immutable and reference-counted, so whichever thread lets go
// of an item last frees it.
template <class T>
void releaseOffMainThread(T old) {
    auto held = std::make_shared<T>(std::move(old));
    startOnGlobalPool([held = std::move(held)]() mutable { held.reset(); });
}

template <class T>
void releaseOffMainThread(std::optional<T> old) {
    if (old) releaseOffMainThread(std::move(*old));
}

}  // namespace sparvel
