#pragma once
#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>
#include <type_traits>
#include <utility>

namespace sparvel {

// Work for a view, run off the main thread, of which only the latest request's answer counts.
// The owner keeps one as a member; answers arrive on the owner's thread and never after it is gone.
class LatestAnswer {
public:
    // Runs `work` on the global pool and hands its result to `deliver`, unless another request
    // was made (or `forget` called) meanwhile.
    template <typename Work, typename Deliver>
    void request(QObject* owner, Work work, Deliver deliver) {
        using Result = std::invoke_result_t<Work>;
        const int generation = ++generation_;
        // The watcher goes with its owner, so an answer that arrives later is dropped.
        auto* watcher = new QFutureWatcher<Result>(owner);
        QObject::connect(watcher, &QFutureWatcherBase::finished, owner,
                         [this, watcher, generation, deliver = std::move(deliver)] {
                             Result result = watcher->result();
                             watcher->deleteLater();
                             if (generation == generation_) deliver(std::move(result));
                         });
        watcher->setFuture(QtConcurrent::run(std::move(work)));
    }

    // Drops the answer of any request still running.
    void forget() { ++generation_; }

private:
    int generation_ = 0;
};

}  // namespace sparvel
