#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

// The model posts its work back to the main thread, so every test runs inside
// a QCoreApplication and spins its event loop while it waits.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int status = RUN_ALL_TESTS();
    // Let the pool's worker threads end before the process checks for leaks.
    // Joining them returns before each thread has run its thread-local
    // destructors (the engine's digest state among them), so give those a moment.
    QThreadPool::globalInstance()->waitForDone();
    QThread::msleep(100);
    return status;
}
