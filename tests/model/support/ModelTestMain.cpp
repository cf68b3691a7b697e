#include <gtest/gtest.h>

#include <QCoreApplication>

// The model posts its work back to the main thread, so every test runs inside
// a QCoreApplication and spins its event loop while it waits.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
