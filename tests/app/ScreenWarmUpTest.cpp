#include "ScreenWarmUp.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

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

// What the program printed as warnings since it began listening, while a `MessageLog` lives.
class MessageLog {
public:
    MessageLog() { previous_ = qInstallMessageHandler(&MessageLog::keep); }
    ~MessageLog() { qInstallMessageHandler(previous_); }
    static QStringList& warnings() {
        static QStringList kept;
        return kept;
    }

private:
    static void keep(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg || type == QtCriticalMsg) warnings().push_back(text);
    }
    QtMessageHandler previous_ = nullptr;
};

// Makes objects a little at a time only when the test says so.
class HeldIncubation : public QQmlIncubationController {
public:
    void finishAll() {
        while (incubatingObjectCount() > 0) incubateFor(1000);
    }
};

// The window closed when the warm-up has made a screen and not shown it yet: the screen goes before the
// sample model it was made over, so none of its bindings reads a model that is already gone.
TEST(ScreenWarmUpTeardown, AWindowClosedAsAScreenIsMadeTakesThatScreenDownFirst) {
    ReviewModel model;
    auto engine = std::make_unique<QQmlApplicationEngine>();
    HeldIncubation incubation;
    engine->setIncubationController(&incubation);
    QQuickWindow* window = loadMainWindow(*engine, &model);
    ASSERT_NE(window, nullptr);
    auto* warmUp = window->findChild<ScreenWarmUp*>();
    ASSERT_NE(warmUp, nullptr);
    // Until the warm-up's screen is under way: the idle home screen makes nothing a little at a time.
    QElapsedTimer clock;
    clock.start();
    bool screenUnderWay = false;
    while (!screenUnderWay && clock.elapsed() < 60000) {
        incubation.finishAll();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        screenUnderWay = incubation.incubatingObjectCount() > 0;
    }
    ASSERT_TRUE(screenUnderWay);
    incubation.finishAll();  // made: its showing is queued for the event loop, which does not run again
    MessageLog::warnings().clear();
    {
        const MessageLog log;
        engine.reset();
    }
    EXPECT_EQ(MessageLog::warnings().join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace
}  // namespace sparvel

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    sparvel::prepareApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
