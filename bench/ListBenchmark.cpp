// Times the kind screen over a kind of many items in the real window (run under a display, Xvfb): the
// window's first frame, opening the kind through the route the sidebar and the "Go" menu set, the first
// time (after the window has been idle a moment, as a user's first open comes) and again, to the first
// frame that shows its list, with the frames drawn in the second after, and the way back to the
// overview; flinging through the list (frame gaps), a search keystroke that narrows and one that clears,
// and "Select All" / "Deselect All". Prints the machine's load before and after.
//   sparvel-list-bench [ITEMS]   (default 100000)
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <cstdio>
#include <ctime>
#include <vector>

#include "GraphicsCaches.h"
#include "KindGroupsModel.h"
#include "KindItemsModel.h"
#include "LookStartup.h"
#include "MainWindow.h"
#include "ReviewModel.h"
#include "ReviewModelTesting.h"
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

// Calls `shown` on this thread for each frame the window shows, while it lives. The render thread emits
// frameSwapped, so each call comes as a queued event; those still queued when the listener goes are
// dropped with it, instead of reaching the caller's variables after its function has returned.
class FrameListener {
public:
    FrameListener(QQuickWindow& window, std::function<void()> shown) {
        QObject::connect(&window, &QQuickWindow::frameSwapped, &receiver_, std::move(shown));
    }

private:
    QObject receiver_;
};

// Waits for the next frame the window shows and returns the milliseconds since `clock` started.
double untilNextFrame(QQuickWindow& window, const QElapsedTimer& clock) {
    bool shown = false;
    const FrameListener listener(window, [&shown] { shown = true; });
    window.update();
    while (!shown) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return clock.nsecsElapsed() / 1e6;
}

// Runs the event loop for `milliseconds`, asleep between events as the application's is, so what comes
// next starts from a window that has been idle, as a user's click does.
void settle(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The cores the process used over `milliseconds` while the event loop ran.
double coresWhile(int milliseconds) {
    const auto cpuSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    };
    const double start = cpuSeconds();
    settle(milliseconds);
    return (cpuSeconds() - start) / (milliseconds / 1000.0);
}

// The CPU time the calling thread has used, in milliseconds: what the main thread itself spends, whatever
// else the machine runs.
double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void printLoad(const char* when) {
    QFile file(QStringLiteral("/proc/loadavg"));
    const QByteArray load = file.open(QIODevice::ReadOnly) ? file.readLine().trimmed() : QByteArray("unknown");
    std::printf("machine load %s: %s (%d cores)\n", when, load.constData(), QThread::idealThreadCount());
}

// The item of that name that the window shows; one that has left the window and waits to be deleted
// does not count.
QQuickItem* shownItem(QQuickItem* rootView, const QString& name) {
    const auto found = rootView->findChildren<QQuickItem*>(name);
    for (QQuickItem* item : found)
        if (item->window() && item->isVisible()) return item;
    return nullptr;
}

// The kind screen the root view shows, when it has one.
QQuickItem* shownKindScreen(QQuickItem* rootView) { return shownItem(rootView, QStringLiteral("kindScreen")); }

// The kind's list shows its rows: the screen is up and its list has made the rows it shows.
bool showsTheKindsList(QQuickItem* rootView) {
    QQuickItem* screen = shownKindScreen(rootView);
    if (!screen) return false;
    auto* list = qvariant_cast<QQuickItem*>(screen->property("list"));
    if (!list || list->property("count").toInt() == 0) return false;
    const QList<QQuickItem*> made = list->property("contentItem").value<QQuickItem*>()->childItems();
    return std::any_of(made.begin(), made.end(), [](QQuickItem* row) {
        return row->isVisible() && QByteArray(row->metaObject()->className()).startsWith("ItemRow");
    });
}

// The overview shows its dial, and no kind screen covers it.
bool showsTheOverview(QQuickItem* rootView) {
    return shownItem(rootView, QStringLiteral("overviewScreen")) && !shownKindScreen(rootView);
}

// Asks for `route` as the "Go" menu does and prints the time the request took (the root view builds what
// it shows within it) and the time to the first frame that shows it. The frame counts when its scene was
// taken from the items while `shows` held: the items are read as the scene is taken, while the main
// thread waits for that (or on the main thread itself, where the window draws there).
void goTo(QQuickWindow& window, ReviewModel& model, QQuickItem* rootView, const QString& route,
          const std::function<bool(QQuickItem*)>& shows, const char* label) {
    std::atomic<bool> taken{false};
    std::atomic<qint64> takenAt{0};
    std::atomic<int> framesBefore{0};
    bool shown = false;
    QElapsedTimer clock;
    auto sync = QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, [&] {
        if (taken) return;
        if (shows(rootView)) {
            takenAt = clock.nsecsElapsed();
            taken = true;
        } else {
            ++framesBefore;
        }
    }, Qt::DirectConnection);
    auto swap = std::make_unique<FrameListener>(window, [&] { if (taken) shown = true; });
    clock.start();
    const double cpuBefore = threadCpuMilliseconds();
    model.setProperty("requestedRoute", route);
    double requested = clock.nsecsElapsed() / 1e6;
    const double requestedCpu = threadCpuMilliseconds() - cpuBefore;
    window.update();
    while (!shown && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (!taken) window.update();
    }
    double first = clock.nsecsElapsed() / 1e6;
    QObject::disconnect(sync);
    swap.reset();
    if (!shown) {
        std::printf("%s: not shown within 10 s\n", label);
        std::exit(1);
    }
    // A screen that has settled draws nothing more: each later frame is something still moving.
    int framesAfter = 0;
    {
        const FrameListener after(window, [&framesAfter] { ++framesAfter; });
        settle(1000);
    }
    std::printf("%s: %.1f ms in the route change (%.1f ms of CPU), %.1f ms to its first frame (its scene taken at "
                "%.1f ms, after %d frames without it), then %d frames in 1 s\n", label, requested, requestedCpu,
                first, takenAt / 1e6, framesBefore.load(), framesAfter);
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
    auto listener = std::make_unique<FrameListener>(window, [&frames, &clock] { frames.push_back(clock.nsecsElapsed()); });
    for (int round = 0; round < 6; ++round) {
        QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, round % 2 ? 6000 : -12000));
        settle(700);
    }
    listener.reset();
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
    // The pointer rests off the home screen's controls, so what moves after an open is the window's own
    // doing and not a hover the display's pointer happens to make.
    QCursor::setPos(window->mapToGlobal(QPoint(5, window->height() - 5)));

    // The window builds the kind screen once while it is idle; a user's first open comes later than that.
    QElapsedTimer idle;
    idle.start();
    auto* warmUp = window->findChild<ScreenWarmUp*>();
    bool built = false;
    if (warmUp) QObject::connect(warmUp, &ScreenWarmUp::finished, [&built](bool done) { built = done; });
    while (warmUp && !warmUp->isDone() && idle.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    std::printf("the kind screen built beside the window: %s, %.1f ms after the first frame\n",
                built ? "done" : "not built", idle.nsecsElapsed() / 1e6);

    QElapsedTimer publish;
    publish.start();
    model.apply(manyItems(count));
    // As a finished scan leaves it: the home screen shows the kinds found, and the kind can be opened.
    ReviewModelTesting::setPhase(model, ReviewModel::Phase::done);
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

    // The first open comes after the window has been idle, as a user's does; through the route the
    // sidebar and the "Go" menu set, so the root view builds the screen and leaves the overview as it does
    // for a user.
    auto* rootView = window->findChild<QQuickItem*>(QStringLiteral("rootView"));
    if (!rootView || !showsTheOverview(rootView)) {
        std::printf("the window shows no overview\n");
        return 1;
    }
    printLoad("before the opens");
    goTo(*window, model, rootView, QStringLiteral("old"), showsTheKindsList, "open the kind (first time)");
    goTo(*window, model, rootView, QStringLiteral("overview"), showsTheOverview, "back to the overview (first time)");
    for (int round = 0; round < 3; ++round) {
        goTo(*window, model, rootView, QStringLiteral("old"), showsTheKindsList, "open the kind again");
        goTo(*window, model, rootView, QStringLiteral("overview"), showsTheOverview, "back to the overview again");
    }
    // Nothing moves on either screen once it has settled, the home screen kept beneath the kind included.
    settle(2000);
    std::printf("idle on the overview: %.3f cores over 3 s\n", coresWhile(3000));
    goTo(*window, model, rootView, QStringLiteral("old"), showsTheKindsList, "open the kind again");
    settle(1000);
    std::printf("idle on the kind's list: %.3f cores over 3 s\n", coresWhile(3000));
    QQuickItem* screen = shownKindScreen(rootView);

    fling(*window, screen);
    timeQuery(*window, screen, QStringLiteral("p42"));
    timeQuery(*window, screen, QStringLiteral("p421"));
    timeQuery(*window, screen, QStringLiteral("p4"));
    timeQuery(*window, screen, QString());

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
