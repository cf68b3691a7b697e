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

// The real window builds the kind screen with rows once after its first frame, and lets it go again. A kind
// screen that cannot be made from the sample (a new required property, a renamed file) fails here.
TEST(ScreenWarmUpTest, TheWindowBuildsTheKindScreenOnceAndKeepsNothingOfIt) {
    ReviewModel model;
    QQmlApplicationEngine engine;
    QQuickWindow* window = loadMainWindow(engine, &model);
    ASSERT_NE(window, nullptr);
    auto* warmUp = window->findChild<ScreenWarmUp*>();
    ASSERT_NE(warmUp, nullptr);
    int before = -1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window,
                     [&] { if (before < 0) before = itemsInTheWindow(*window); }, Qt::QueuedConnection);
    bool built = false;
    QObject::connect(warmUp, &ScreenWarmUp::finished, [&built](bool done) { built = done; });
    QElapsedTimer clock;
    clock.start();
    while (!warmUp->isDone() && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(warmUp->isDone());
    EXPECT_TRUE(built);
    EXPECT_EQ(itemsInTheWindow(*window), before);
    for (QQuickItem* item : window->findChildren<QQuickItem*>())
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
