// What the look costs on this machine's display, measured in a real window (run under Xvfb for the
// software OpenGL most virtual machines have):
//   sparvel-bench-look scroll   200 rows of badges and pills scrolled for 10 s: frame times
//   sparvel-bench-look orb      the home screen's background and orb, idle then scanning, 10 s each:
//                               the process's CPU time per second of wall time (1.0 = one core)
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "LookStartup.h"
#include "ReviewModel.h"

Q_IMPORT_QML_PLUGIN(Sparvel_LookPlugin)

namespace {

constexpr const char* scrollScene = R"(
import QtQuick
import Sparvel.Look
Item {
    width: 1160; height: 780
    property alias list: list
    AmbientBackground { anchors.fill: parent; animated: false }
    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: 20
        model: 200
        spacing: 8
        delegate: GlassCard {
            id: row
            required property int index
            width: ListView.view.width
            radius: 16
            padding: 10
            readonly property string kind: ["caches", "trash", "logs", "builds", "mail", "large"][index % 6]
            Row {
                spacing: 14
                IconBadge { symbol: Look.kindSymbol(row.kind); light: Look.kindLight(row.kind); deep: Look.kindDeep(row.kind); size: 38 }
                IconBadge { symbol: Look.kindSymbol(row.kind); light: Look.kindLight(row.kind); deep: Look.kindDeep(row.kind); size: 24 }
                Text { width: 500; anchors.verticalCenter: parent.verticalCenter; text: "Row " + row.index; font: Look.textFont(14, Font.Medium) }
                PillButton { text: "Review"; symbol: "checklist" }
                PillButton { text: "Keep"; variant: "secondary" }
                SelectionCheck { anchors.verticalCenter: parent.verticalCenter; isOn: row.index % 2 === 0 }
            }
        }
    }
}
)";

constexpr const char* orbScene = R"(
import QtQuick
import Sparvel.Look
Item {
    width: 1160; height: 780
    property int phase: ReviewModel.Phase.idle
    AmbientBackground { anchors.fill: parent; animated: parent.phase === ReviewModel.Phase.scanning }
    HeroOrb { anchors.centerIn: parent; phase: parent.phase; segments: []; total: 0 }
}
)";

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for `milliseconds` without spinning, so the process's own CPU time is the look's.
void settle(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool load(QQuickView& view, const char* source) {
    QQmlComponent component(view.engine());
    component.setData(source, QUrl(QStringLiteral("file:///benchmark/Scene.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return false;
    }
    view.setContent(QUrl(), &component, root);
    view.show();
    settle(1000);
    return true;
}

// Scrolls the list down and up at 1,200 points per second for 10 s and prints the frame intervals.
int scroll(QQuickView& view) {
    if (!load(view, scrollScene)) return 1;
    auto* list = view.rootObject()->property("list").value<QQuickItem*>();
    std::vector<double> intervals;
    QElapsedTimer clock;
    qint64 lastFrame = -1;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastFrame >= 0) intervals.push_back(double(now - lastFrame) / 1e6);
        lastFrame = now;
    });
    const double range = list->property("contentHeight").toDouble() - list->height();
    const double startCpu = cpuSeconds();
    clock.start();
    while (clock.elapsed() < 10'000) {
        const double travelled = 1200.0 * double(clock.elapsed()) / 1000;
        const double phase = std::fmod(travelled, 2 * range);
        list->setProperty("contentY", phase < range ? phase : 2 * range - phase);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    const double cpu = (cpuSeconds() - startCpu) / (double(clock.elapsed()) / 1000);
    std::sort(intervals.begin(), intervals.end());
    const auto at = [&](double share) { return intervals[std::min(intervals.size() - 1, std::size_t(share * double(intervals.size())))]; };
    std::printf("scroll: %zu frames in 10 s (%.1f per second); frame time median %.1f ms, 95th %.1f ms, 99th %.1f ms, "
                "max %.1f ms; CPU %.2f cores\n",
                intervals.size() + 1, double(intervals.size() + 1) / 10, at(0.5), at(0.95), at(0.99), intervals.back(), cpu);
    return 0;
}

struct Cost {
    double cores = 0;
    int frames = 0;
};

Cost costWhile(QQuickView& view, sparvel::ReviewModel::Phase phase) {
    view.rootObject()->setProperty("phase", int(phase));
    settle(2000);
    int frames = 0;
    // The render thread's frames come as queued calls to this counter; those still queued when it goes
    // are dropped with it instead of reaching `frames` after this function has returned.
    auto counter = std::make_unique<QObject>();
    QObject::connect(&view, &QQuickWindow::frameSwapped, counter.get(), [&frames] { ++frames; });
    QElapsedTimer clock;
    const double start = cpuSeconds();
    clock.start();
    settle(10'000);
    counter.reset();
    return {(cpuSeconds() - start) / (double(clock.elapsed()) / 1000), frames};
}

int orb(QQuickView& view) {
    if (!load(view, orbScene)) return 1;
    using Phase = sparvel::ReviewModel::Phase;
    const Cost idle = costWhile(view, Phase::idle);
    const Cost scanning = costWhile(view, Phase::scanning);
    const Cost done = costWhile(view, Phase::done);
    std::printf("orb, 10 s each: idle %.3f cores (%d frames), scanning %.3f cores (%d frames), after the scan "
                "%.3f cores (%d frames)\n",
                idle.cores, idle.frames, scanning.cores, scanning.frames, done.cores, done.frames);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    sparvel::setLookSurfaceFormat();
    QGuiApplication app(argc, argv);
    sparvel::registerLookFonts();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.resize(1160, 780);
    if (mode == QLatin1String("scroll")) return scroll(view);
    if (mode == QLatin1String("orb")) return orb(view);
    std::fprintf(stderr, "usage: %s scroll|orb\n", argv[0]);
    return 2;
}
