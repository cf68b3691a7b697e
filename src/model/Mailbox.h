#pragma once
#include <QMetaObject>
#include <QObject>
#include <mutex>
#include <utility>

#include "AnnouncedWork.h"

namespace sparvel {

// Where work that nothing awaits leaves its results for an object of the main
// thread: open while that object lives. An action is posted only under the
// lock, and the object closes the mailbox first thing on its way out, so the
// work never reaches an object that is gone, and never touches it itself.
class Mailbox {
public:
    explicit Mailbox(QObject* receiver) : receiver_(receiver) {}
    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;

    // Called by the receiver on its way out: nothing is delivered afterwards.
    void close() {
        const std::lock_guard guard(lock_);
        receiver_ = nullptr;
    }

    // Runs `action` on the receiver's thread after what is queued there
    // already; dropped when the receiver is gone before it runs.
    template <class Action>
    void deliver(Action action) {
        const std::lock_guard guard(lock_);
        // Posted to the receiver itself: one destroyed before the action runs drops it.
        if (!receiver_) return;
        const HandingOver handingOver;
        QMetaObject::invokeMethod(receiver_, AnnouncedWork(std::move(action)), Qt::QueuedConnection);
    }

private:
    std::mutex lock_;
    QObject* receiver_;
};

}  // namespace sparvel
