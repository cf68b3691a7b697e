#pragma once
#include <QRunnable>
#include <QThreadPool>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <mutex>
#endif

namespace sparvel {

// Work handed to another thread through Qt (an event, the thread pool). Qt orders each hand-off with
// locks of its own, which ThreadSanitizer cannot see, since Qt is not built with it. Built with
// ThreadSanitizer, the hand-off says so itself: the handing thread holds one lock while Qt queues the
// work (`HandingOver`), and the work passes through that lock before it runs or is dropped, so all
// that came before the hand-off, Qt's queueing included, happens before the work. In other builds
// both are empty.
class HandingOver {
public:
    HandingOver() { lock(); }
    ~HandingOver() { unlock(); }
    HandingOver(const HandingOver&) = delete;
    HandingOver& operator=(const HandingOver&) = delete;

    // Waits until no hand-off is under way on another thread.
    static void pass() {
        lock();
        unlock();
    }

private:
#if defined(__SANITIZE_THREAD__)
    // Recursive: copies of a work that Qt drops while queueing it pass through on the handing thread.
    static std::recursive_mutex& order() {
        static std::recursive_mutex handOffs;
        return handOffs;
    }
    static void lock() { order().lock(); }
    static void unlock() { order().unlock(); }
#else
    static void lock() {}
    static void unlock() {}
#endif
};

template <class Work>
class AnnouncedWork {
public:
    explicit AnnouncedWork(Work work) : work_(std::move(work)) {}
    AnnouncedWork(const AnnouncedWork&) = default;
    AnnouncedWork(AnnouncedWork&&) noexcept = default;
    AnnouncedWork& operator=(const AnnouncedWork&) = delete;
    AnnouncedWork& operator=(AnnouncedWork&&) = delete;
    ~AnnouncedWork() { HandingOver::pass(); }

    auto operator()() {
        HandingOver::pass();
        return work_();
    }

private:
    Work work_;
};

template <class Work>
class AnnouncedRunnable : public QRunnable {
public:
    explicit AnnouncedRunnable(Work work) : work_(std::move(work)) {}
    void run() override { work_(); }

private:
    AnnouncedWork<Work> work_;
};

// Runs `work` on the global thread pool (the global queue); nothing awaits it.
template <class Work>
void startOnGlobalPool(Work work) {
    const HandingOver handingOver;
    QThreadPool::globalInstance()->start(new AnnouncedRunnable<Work>(std::move(work)));
}

}  // namespace sparvel
