#include "ScreenWarmUp.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include "MainWindow.h"
#include "ReviewModel.h"

Q_IMPORT_QML_PLUGIN(Sparvel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_LookPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ScreensPlugin)

namespace sparvel {
namespace {

// The items the window's content holds right now.
int itemsInTheWindow(QQuickWindow& window) { return int(window.contentItem()->childItems().size()); }

// The real window, as the application loads it, and the warm-up it starts.
class ScreenWarmUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = loadMainWindow(engine, &model);
        ASSERT_NE(window, nullptr);
        warmUp = window->findChild<ScreenWarmUp*>();
        ASSERT_NE(warmUp, nullptr);
    }

    // Runs the event loop until the warm-up has ended, a minute at most.
    void waitUntilDone() {
        QElapsedTimer clock;
        clock.start();
        while (!warmUp->isDone() && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    ReviewModel model;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    ScreenWarmUp* warmUp = nullptr;
};

// The real window builds the kind screen with rows once after its first frame, and lets it go again. A kind
// screen that cannot be made from the sample (a new required property, a renamed file) fails here.
TEST_F(ScreenWarmUpTest, TheWindowBuildsTheKindScreenOnceAndKeepsNothingOfIt) {
    int before = -1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window,
                     [&] { if (before < 0) before = itemsInTheWindow(*window); }, Qt::QueuedConnection);
    bool built = false;
    QObject::connect(warmUp, &ScreenWarmUp::finished, [&built](bool done) { built = done; });
    waitUntilDone();
    ASSERT_TRUE(warmUp->isDone());
    EXPECT_TRUE(built);
    EXPECT_EQ(itemsInTheWindow(*window), before);
    for (QQuickItem* item : window->findChildren<QQuickItem*>())
        EXPECT_FALSE(QByteArray(item->metaObject()->className()).startsWith("KindScreen")) << "a kind screen stayed";
}

// Frames swapped while a screen is shown come as queued calls, and some may still wait when the warm-up
// has counted enough of them and moved on. Those latecomers start no second build: one would begin while
// the next is made, end the warm-up early and leave that screen beside the window, on a sample model that
// is gone.
TEST_F(ScreenWarmUpTest, FramesStillQueuedWhenAScreenGoesStartNoSecondBuild) {
    // Once a screen is shown, a burst of frames is queued at once, as a busy main thread finds them.
    QObject::connect(window->contentItem(), &QQuickItem::childrenChanged, window, [this] {
        QMetaObject::invokeMethod(window, [this] {
            for (int frame = 0; frame < 4; ++frame) emit window->frameSwapped();
        }, Qt::QueuedConnection);
    });
    waitUntilDone();
    ASSERT_TRUE(warmUp->isDone());
    // Time for a build that should not have begun to show its screen.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (QQuickItem* item : window->contentItem()->childItems())
        EXPECT_FALSE(QByteArray(item->metaObject()->className()).startsWith("KindScreen")) << "a kind screen stayed";
}

}  // namespace
}  // namespace sparvel

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    sparvel::prepareApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
