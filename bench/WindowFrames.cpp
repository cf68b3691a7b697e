// Runs the real window on a home folder and measures what a person feels while it scans: the longest
// gap between two frames during the scan and around the publish of its results, the publish itself
// (the main thread's time from the scan's end to the home screen's first frame after it), and the
// process's CPU use while idle, while the scan animation runs with the engine paused, and while the
// pointer circles over the orb (before the first scan and after one; by thread: main, render, rasteriser),
// after it stops and once it rests.
//   sparvel-window-frames HOME [--deep]   (run under a display, e.g. xvfb-run)
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "DirectoryContents.h"
#include "DirectoryListing.h"
#include "Look.h"
#include "LookStartup.h"
#include "MainWindow.h"
#include "ReviewModel.h"

Q_IMPORT_QML_PLUGIN(Sparvel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_LookPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ModelPlugin)

namespace {

std::atomic<bool> pausedListings{false};

double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU seconds of this process's threads so far, by kind: the main thread, the scene graph's render
// thread, the software rasteriser's workers (llvmpipe-N) and everything else.
using ThreadTimes = std::map<std::string, double>;

std::string threadKind(const std::string& name, bool isMain) {
    if (isMain) return "main";
    if (name.rfind("QSGRenderThread", 0) == 0) return "render";
    if (name.rfind("llvmpipe", 0) == 0) return "llvmpipe";
    return "other";
}

ThreadTimes threadTimes() {
    ThreadTimes times;
    const double ticks = double(::sysconf(_SC_CLK_TCK));
    const pid_t self = ::getpid();
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks) return times;
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream stat(std::string("/proc/self/task/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        // pid (name) state ... utime stime are fields 14 and 15; the name may hold spaces.
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        double user = 0, system = 0;
        for (int index = 3; index <= 15 && rest >> field; ++index) {
            if (index == 14) user = std::atof(field.c_str());
            if (index == 15) system = std::atof(field.c_str());
        }
        const bool isMain = std::atoi(entry->d_name) == self;
        times[threadKind(line.substr(open + 1, close - open - 1), isMain)] += (user + system) / ticks;
    }
    ::closedir(tasks);
    return times;
}

// "main 0.31, render 0.10, llvmpipe 0.90, other 0.00": cores of each kind of thread from `before` to now.
std::string threadCores(const ThreadTimes& before, double seconds) {
    std::string text;
    for (const auto& [kind, total] : threadTimes()) {
        const auto earlier = before.find(kind);
        char part[64];
        std::snprintf(part, sizeof part, "%s%s %.2f", text.empty() ? "" : ", ", kind.c_str(),
                      (total - (earlier == before.end() ? 0 : earlier->second)) / seconds);
        text.append(part);
    }
    return text;
}

// Runs the event loop for `milliseconds` without spinning.
void spin(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Process CPU time over wall time while the event loop runs for `milliseconds`, in cores.
double cores(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    const double before = cpuSeconds();
    spin(milliseconds);
    return (cpuSeconds() - before) / (double(clock.nsecsElapsed()) / 1e9);
}

// Times of the frames the window shows, in milliseconds since the clock started. The render thread
// writes here until the window is gone, so the log must outlive the window (made before the engine).
class FrameLog {
public:
    FrameLog() { clock_.start(); }
    void follow(QQuickWindow* window) {
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { record(); }, Qt::DirectConnection);
    }
    void record() {
        const std::lock_guard guard(lock_);
        times_.push_back(double(clock_.nsecsElapsed()) / 1e6);
    }
    double now() const { return double(clock_.nsecsElapsed()) / 1e6; }
    // The longest gap between frames shown from `from` to `to` (ms), counting the wait for the first one;
    // after the last frame nothing was asked to move, so that quiet is not a gap.
    double longestGap(double from, double to) {
        const std::lock_guard guard(lock_);
        double longest = 0, last = from;
        for (double t : times_) {
            if (t < from) continue;
            if (t > to) break;
            longest = std::max(longest, t - last);
            last = t;
        }
        return longest;
    }
    // Gaps longer than `least` ms from `from` to `to`, as "start+length" texts.
    std::string longGaps(double from, double to, double least) {
        const std::lock_guard guard(lock_);
        std::string text;
        double last = from;
        for (double t : times_) {
            if (t < from) continue;
            if (t > to) break;
            if (t - last >= least) {
                char gap[48];
                std::snprintf(gap, sizeof gap, " %d+%d", int(last - from), int(t - last));
                text.append(gap);
            }
            last = t;
        }
        return text;
    }
    size_t framesBetween(double from, double to) {
        const std::lock_guard guard(lock_);
        size_t n = 0;
        for (double t : times_) n += (t >= from && t <= to) ? 1 : 0;
        return n;
    }

private:
    QElapsedTimer clock_;
    std::mutex lock_;
    std::vector<double> times_;
};

// Moves the pointer over the window as a mouse does (no button held).
void movePointer(QQuickWindow* window, QPointF scenePoint) {
    QMouseEvent move(QEvent::MouseMove, scenePoint, scenePoint, window->mapToGlobal(scenePoint), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &move);
}

// What hovering the orb costs: the pointer circles over its ring (one turn in 2 s, a move every 8 ms as
// a mouse reports), then rests over the orb.
struct HoverCost {
    double circling = 0;       // cores while circling
    double circlingFps = 0;    // frames a second while circling
    std::string circlingThreads;  // the circling's cores by kind of thread
    double afterStop = 0;      // cores in the 3 s after the pointer stops
    double resting = 0;        // cores from then on, the pointer still over the orb
    size_t restingFrames = 0;  // frames drawn while resting
};

HoverCost hoverCost(QQuickWindow* window, FrameLog& frames) {
    auto* orb = window->findChild<QQuickItem*>(QStringLiteral("heroOrb"));
    if (!orb) {
        std::fprintf(stderr, "no orb in the window\n");
        return {};
    }
    const double d = orb->width();
    const QPointF centre = orb->mapToScene(QPointF(d / 2, d / 2));
    const double radius = 0.45 * d;
    QElapsedTimer clock;
    clock.start();
    QTimer mover;
    QObject::connect(&mover, &QTimer::timeout, window, [&] {
        const double angle = double(clock.elapsed()) / 2000 * 2 * M_PI;
        movePointer(window, centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)));
    });
    movePointer(window, centre + QPointF(radius, 0));
    mover.start(8);
    spin(500);

    HoverCost cost;
    const double circlingFrom = frames.now();
    const ThreadTimes threadsBefore = threadTimes();
    cost.circling = cores(5000);
    cost.circlingThreads = threadCores(threadsBefore, 5.0);
    cost.circlingFps = double(frames.framesBetween(circlingFrom, frames.now())) / 5.0;
    mover.stop();
    cost.afterStop = cores(3000);
    const double restingFrom = frames.now();
    cost.resting = cores(3000);
    cost.restingFrames = frames.framesBetween(restingFrom, frames.now());
    // The pointer leaves the window, and the orb comes to rest again.
    movePointer(window, QPointF(2, 2));
    spin(3000);
    return cost;
}

// The machine's load over the last minute: the other work that shares the cores with the window.
double machineLoad() {
    double load[1] = {0};
    return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

void printHoverCost(const char* when, const HoverCost& cost) {
    std::printf("pointer circling over the orb %s: %.2f cores (%.1f frames a second; %s); the 3 s after it stops: "
                "%.2f cores; resting over the orb: %.3f cores (%zu frames in 3 s)\n",
                when, cost.circling, cost.circlingFps, cost.circlingThreads.c_str(), cost.afterStop, cost.resting,
                cost.restingFrames);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s HOME [--deep]\n", argv[0]);
        return 2;
    }
    const std::string home = argv[1];
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::setenv("TMPDIR", (home + "/.tmp").c_str(), 1);
    sparvel::setDirectoryReaderForTesting([](const std::string& path, sparvel::ResourceKeys keys) {
        while (pausedListings) QThread::msleep(20);
        return sparvel::directoryContents(path, keys);
    });

    sparvel::setLookSurfaceFormat();
    QGuiApplication app(argc, argv);
    sparvel::prepareApplication();
    auto* model = new sparvel::ReviewModel(&app);
    model->setDeepScan(argc > 2 && std::string(argv[2]) == "--deep");
    FrameLog frames;
    QQmlApplicationEngine engine;
    QQuickWindow* window = sparvel::loadMainWindow(engine, model);
    if (!window) return 1;
    frames.follow(window);
    const double loadAtStart = machineLoad();
    spin(3000);

    const double idleFrom = frames.now();
    const double idle = cores(4000);
    const size_t idleFrames = frames.framesBetween(idleFrom, frames.now());
    const HoverCost idleHover = hoverCost(window, frames);

    // The scanning screen with the engine held still: what the animation alone costs.
    pausedListings = true;
    model->startScan();
    spin(1000);
    const double animatingFrom = frames.now();
    const double animating = cores(5000);
    const size_t animatingFrames = frames.framesBetween(animatingFrom, frames.now());
    pausedListings = false;

    // A real scan from its start to its results on screen.
    spin(200);
    model->toggleScan();
    while (model->phase() == sparvel::ReviewModel::Phase::scanning) spin(20);
    spin(1000);
    double scanEnded = 0, published = 0;
    QObject::connect(model, &sparvel::ReviewModel::phaseChanged, model, [&] {
        if (model->phase() == sparvel::ReviewModel::Phase::done) published = frames.now();
    });
    QObject::connect(model, &sparvel::ReviewModel::currentLocationChanged, model, [&] { scanEnded = frames.now(); });
    // The publish writes `elapsed` first and counts the scan last; the views follow each write at once.
    QElapsedTimer publishClock;
    double publishMs = 0;
    QObject::connect(model, &sparvel::ReviewModel::elapsedChanged, model, [&] { publishClock.start(); });
    QObject::connect(model, &sparvel::ReviewModel::completedScansChanged, model,
                     [&] { publishMs = double(publishClock.nsecsElapsed()) / 1e6; });
    const double start = frames.now();
    const double cpuBefore = cpuSeconds();
    model->startScan();
    while (model->phase() == sparvel::ReviewModel::Phase::scanning) spin(5);
    const double scanCpu = cpuSeconds() - cpuBefore;
    const double end = frames.now();
    spin(1500);
    const double after = frames.now();
    spin(2500);
    const HoverCost doneHover = hoverCost(window, frames);

    std::printf("items found: %lld\n", static_cast<long long>(model->items().size()));
    std::printf("scan: %.2f s on the clock, %.2f cores on average\n", (end - start) / 1000, scanCpu / ((end - start) / 1000));
    std::printf("longest frame gap while scanning: %.1f ms (%zu frames)\n",
                frames.longestGap(start + 100, scanEnded), frames.framesBetween(start, scanEnded));
    std::printf("longest frame gap from the last progress report to the results' last animated frame: %.1f ms\n",
                frames.longestGap(scanEnded, after));
    std::printf("gaps of 30 ms or more after the last progress report (start+length):%s\n",
                frames.longGaps(scanEnded, after, 30).c_str());
    std::printf("publish on the main thread, the views' updates included: %.1f ms\n", publishMs);
    std::printf("last progress report to phase done (the items sorted and totalled off the main thread, then "
                "published): %.1f ms\n",
                published - scanEnded);
    std::printf("CPU idle: %.3f cores (%zu frames in 4 s); scanning animation with the engine paused: %.2f cores "
                "(%.1f frames a second)\n", idle, idleFrames, animating, double(animatingFrames) / 5.0);
    std::printf("machine load (1 min): %.1f at the start, %.1f at the end; the scene drawn by the CPU: %s\n",
                loadAtStart, machineLoad(), sparvel::Look::instance()->emulatedGraphics() ? "yes" : "no");
    printHoverCost("before a scan", idleHover);
    printHoverCost("after a scan", doneHover);
    return 0;
}
