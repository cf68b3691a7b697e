// Times the kind screen over a kind of many items, in a real window (run under a display, Xvfb):
// opening it (the first time, and again once its components are loaded), flinging through it (frame
// gaps), a search keystroke that narrows and one that clears, and "Select All" / "Deselect All".
//   sparvel-list-bench [ITEMS]   (default 100000)
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRandomGenerator>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "KindGroupsModel.h"
#include "KindItemsModel.h"
#include "LookStartup.h"
#include "ReviewModel.h"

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
double untilNextFrame(QQuickView& view, const QElapsedTimer& clock) {
    bool shown = false;
    // The render thread emits frameSwapped; the view as context brings it to this thread.
    auto connection = QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&shown] { shown = true; });
    view.update();
    while (!shown) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    QObject::disconnect(connection);
    return clock.nsecsElapsed() / 1e6;
}

void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QObject* screenOf(QQuickView& view) { return qvariant_cast<QObject*>(view.rootObject()->property("currentItem")); }

void timeQuery(QQuickView& view, const QString& query) {
    QElapsedTimer clock;
    clock.start();
    screenOf(view)->setProperty("query", query);
    double ready = clock.nsecsElapsed() / 1e6;
    double shown = untilNextFrame(view, clock);
    auto* list = qvariant_cast<QQuickItem*>(screenOf(view)->property("list"));
    std::printf("search \"%s\": %.1f ms to filter, %.1f ms to the next frame (%d rows)\n", qPrintable(query), ready,
                shown, list->property("count").toInt());
}

void timeSelectAll(QQuickView& view, QObject* items, bool selected) {
    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(items, "setAllSelected", Q_ARG(bool, selected));
    double ready = clock.nsecsElapsed() / 1e6;
    double shown = untilNextFrame(view, clock);
    std::printf("%s: %.1f ms in the model, %.1f ms to the next frame\n", selected ? "Select All" : "Deselect All",
                ready, shown);
}

void fling(QQuickView& view) {
    auto* list = qvariant_cast<QQuickItem*>(screenOf(view)->property("list"));
    std::vector<qint64> frames;
    QElapsedTimer clock;
    clock.start();
    auto connection = QObject::connect(&view, &QQuickWindow::frameSwapped, &view,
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

// Shows a fresh kind screen over the view's own, the way the app makes one for each kind it opens, and
// prints the time to build it and to its first frame.
void reopenKindScreen(QQuickView& view, QQmlComponent& component, const QVariantMap& properties) {
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QObject> made(component.createWithInitialProperties(properties));
    auto* screen = qobject_cast<QQuickItem*>(made.get());
    if (!screen) return;
    screen->setSize(view.contentItem()->size());
    screen->setParentItem(view.contentItem());
    double created = clock.nsecsElapsed() / 1e6;
    double shown = untilNextFrame(view, clock);
    std::printf("open the kind screen again: %.1f ms to build it, %.1f ms to its first frame\n", created, shown);
    settle(300);
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    registerLookFonts();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int count = argc > 1 ? std::atoi(argv[1]) : 100000;

    ReviewModel model;
    QElapsedTimer build;
    build.start();
    model.apply(manyItems(count));
    std::printf("%d items of one kind; model built in %lld ms\n", count, static_cast<long long>(build.elapsed()));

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

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.resize(1160, 780);
    view.setInitialProperties({{QStringLiteral("reviewModel"), QVariant::fromValue<QObject*>(&model)},
                               {QStringLiteral("kind"), QStringLiteral("old")}});
    view.show();
    settle(300);

    QElapsedTimer clock;
    clock.start();
    view.setSource(QUrl(QStringLiteral("qrc:/Sparvel/Screens/KindStack.qml")));
    if (view.status() != QQuickView::Ready) return 1;
    double created = clock.nsecsElapsed() / 1e6;
    double shown = untilNextFrame(view, clock);
    std::printf("open the kind screen: %.1f ms to build it, %.1f ms to its first frame\n", created, shown);
    settle(500);

    // The first open also compiles the screen's components and loads fonts and shaders; in the app the
    // home screen has done most of that already, so later opens are timed too.
    view.rootObject()->setVisible(false);
    QQmlComponent component(view.engine(), QUrl(QStringLiteral("qrc:/Sparvel/Screens/KindStack.qml")));
    for (int round = 0; round < 3; ++round)
        reopenKindScreen(view, component,
                         {{QStringLiteral("reviewModel"), QVariant::fromValue<QObject*>(&model)},
                          {QStringLiteral("kind"), QStringLiteral("old")}});
    view.rootObject()->setVisible(true);
    settle(300);

    fling(view);
    timeQuery(view, QStringLiteral("p42"));
    timeQuery(view, QStringLiteral("p421"));
    timeQuery(view, QStringLiteral("p4"));
    timeQuery(view, QString());

    QObject* items = nullptr;
    for (QObject* child : screenOf(view)->children())
        if (QByteArray(child->metaObject()->className()).contains("KindItemsModel")) items = child;
    if (items) {
        timeSelectAll(view, items, true);
        timeSelectAll(view, items, false);
    }

    return 0;
}
