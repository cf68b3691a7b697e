// Times the kind screen over a kind of many items in the real window (run under a display, Xvfb): the
// window's first frame, opening the kind the first time (after the window has been idle a moment, as a
// user's first open comes) and again, flinging through it (frame gaps), a search keystroke that narrows
// and one that clears, and "Select All" / "Deselect All". Prints the machine's load before and after.
//   sparvel-list-bench [ITEMS]   (default 100000)
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "GraphicsCaches.h"
#include "KindGroupsModel.h"
#include "KindItemsModel.h"
#include "LookStartup.h"
#include "MainWindow.h"
#include "ReviewModel.h"
#include "ScreenWarmUp.h"

Q_IMPORT_QML_PLUGIN(Sparvel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_LookPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ScreensPlugin)

using namespace sparvel;

namespace {

ReviewItemList manyItems(int count) {
    ReviewItemList items;
    items.reserve(static_cast<size_t>(count));
    QRandomGenerator random(7);
    const Date now = std::chrono::system_clock::now();
    for (int i = 0; i < count; ++i) {
        ReviewItem item;
        std::string folder = "/home/ana/Projects/p" + std::to_string(i % 997) + "/build";
        item.title = "File " + std::to_string(i) + ".bin";
        item.id = folder + "/" + item.title;
        item.kind = ItemKind::old;
        item.detail = "~/Projects/p" + std::to_string(i % 997) + "/build";
        item.bytes = 1'000'000 + random.bounded(400'000'000);
        item.date = now - std::chrono::hours(24 * (180 + random.bounded(1000)));
        item.canRemove = i % 50 != 0;
        item.source = DemoSource{item.id};
        items.push_back(share(std::move(item)));
    }
    return items;
}

// Waits for the next frame the window shows and returns the milliseconds since `clock` started.
double untilNextFrame(QQuickWindow& window, const QElapsedTimer& clock) {
    bool shown = false;
    // The render thread emits frameSwapped; the window as context brings it to this thread.
    auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&shown] { shown = true; });
    window.update();
    while (!shown) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    QObject::disconnect(connection);
    return clock.nsecsElapsed() / 1e6;
}

void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void printLoad(const char* when) {
    QFile file(QStringLiteral("/proc/loadavg"));
    const QByteArray load = file.open(QIODevice::ReadOnly) ? file.readLine().trimmed() : QByteArray("unknown");
    std::printf("machine load %s: %s (%d cores)\n", when, load.constData(), QThread::idealThreadCount());
}

// Builds a kind screen over the window's content, the way the root view makes one for each kind it opens,
// and prints the time to build it and to its first frame.
QQuickItem* openKindScreen(QQuickWindow& window, QQmlComponent& component, ReviewModel& model, const char* label) {
    QElapsedTimer clock;
    clock.start();
    auto* screen = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("reviewModel"), QVariant::fromValue<QObject*>(&model)}, {QStringLiteral("kind"), QStringLiteral("old")}}));
    if (!screen) {
        std::printf("the kind screen could not be built: %s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    screen->setSize(window.contentItem()->size());
    screen->setZ(1000);
    screen->setParentItem(window.contentItem());
    double created = clock.nsecsElapsed() / 1e6;
    double shown = untilNextFrame(window, clock);
    std::printf("open the kind screen%s: %.1f ms to build it, %.1f ms to its first frame\n", label, created, shown);
    settle(300);
    return screen;
}

void timeQuery(QQuickWindow& window, QQuickItem* screen, const QString& query) {
    QElapsedTimer clock;
    clock.start();
    screen->setProperty("query", query);
    double ready = clock.nsecsElapsed() / 1e6;
    double shown = untilNextFrame(window, clock);
    auto* list = qvariant_cast<QQuickItem*>(screen->property("list"));
    std::printf("search \"%s\": %.1f ms to filter, %.1f ms to the next frame (%d rows)\n", qPrintable(query), ready,
                shown, list->property("count").toInt());
}

void timeSelectAll(QQuickWindow& window, QObject* items, bool selected) {
    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(items, "setAllSelected", Q_ARG(bool, selected));
    double ready = clock.nsecsElapsed() / 1e6;
    double shown = untilNextFrame(window, clock);
    std::printf("%s: %.1f ms in the model, %.1f ms to the next frame\n", selected ? "Select All" : "Deselect All",
                ready, shown);
}

void fling(QQuickWindow& window, QQuickItem* screen) {
    auto* list = qvariant_cast<QQuickItem*>(screen->property("list"));
    std::vector<qint64> frames;
    QElapsedTimer clock;
    clock.start();
    auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window,
                                       [&frames, &clock] { frames.push_back(clock.nsecsElapsed()); });
    for (int round = 0; round < 6; ++round) {
        QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, round % 2 ? 6000 : -12000));
        settle(700);
    }
    QObject::disconnect(connection);
    std::vector<double> gaps;
    for (size_t i = 1; i < frames.size(); ++i) gaps.push_back((frames[i] - frames[i - 1]) / 1e6);
    std::sort(gaps.begin(), gaps.end());
    if (gaps.empty()) return;
    double sum = 0;
    for (double gap : gaps) sum += gap;
    std::printf("flinging: %zu frames, mean gap %.1f ms, 99th percentile %.1f ms, largest %.1f ms; scrolled to y %.0f\n",
                gaps.size(), sum / gaps.size(), gaps[gaps.size() * 99 / 100], gaps.back(),
                list->property("contentY").toDouble());
}

}  // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    printLoad("before");
    // As the application starts.
    setLookSurfaceFormat();
    GraphicsCaches::prepare();
    QGuiApplication app(argc, argv);
    prepareApplication();
    int count = argc > 1 ? std::atoi(argv[1]) : 100000;

    ReviewModel model;
    QQmlApplicationEngine engine;
    QQuickWindow* window = loadMainWindow(engine, &model);
    if (!window) return 1;
    std::printf("the window: %.1f ms from the start of main to its first frame\n", untilNextFrame(*window, sinceStart));

    // The window builds the kind screen once while it is idle; a user's first open comes later than that.
    QElapsedTimer idle;
    idle.start();
    auto* warmUp = window->findChild<ScreenWarmUp*>();
    bool built = false;
    if (warmUp) QObject::connect(warmUp, &ScreenWarmUp::finished, [&built](bool done) { built = done; });
    while (warmUp && !warmUp->isDone() && idle.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("the kind screen built beside the window: %s, %.1f ms after the first frame\n",
                built ? "done" : "not built", idle.nsecsElapsed() / 1e6);

    QElapsedTimer publish;
    publish.start();
    model.apply(manyItems(count));
    std::printf("%d items of one kind; model built in %lld ms\n", count, static_cast<long long>(publish.elapsed()));

    {
        // The list models alone, as the screen makes them.
        QElapsedTimer alone;
        alone.start();
        KindItemsModel items;
        items.setModel(&model);
        items.setKind(QStringLiteral("old"));
        KindGroupsModel groups;
        groups.setModel(&model);
        groups.setKind(QStringLiteral("old"));
        std::printf("the kind's list models alone: %.1f ms (%d rows)\n", alone.nsecsElapsed() / 1e6, items.rowCount());
    }
    settle(500);

    // The first open comes after the window has been idle, as a user's does. The kind screen takes the
    // home screen's place, as in the app, so the home screen is no longer drawn.
    if (auto* home = window->findChild<QQuickItem*>(QStringLiteral("rootView"))) home->setVisible(false);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Sparvel/Screens/KindScreen.qml")));
    delete openKindScreen(*window, component, model, " (first time)");
    for (int round = 0; round < 2; ++round) delete openKindScreen(*window, component, model, " again");
    std::unique_ptr<QQuickItem> screen(openKindScreen(*window, component, model, " again"));

    fling(*window, screen.get());
    timeQuery(*window, screen.get(), QStringLiteral("p42"));
    timeQuery(*window, screen.get(), QStringLiteral("p421"));
    timeQuery(*window, screen.get(), QStringLiteral("p4"));
    timeQuery(*window, screen.get(), QString());

    QObject* items = nullptr;
    for (QObject* child : screen->children())
        if (QByteArray(child->metaObject()->className()).contains("KindItemsModel")) items = child;
    if (items) {
        timeSelectAll(*window, items, true);
        timeSelectAll(*window, items, false);
    }
    printLoad("after");
    return 0;
}
