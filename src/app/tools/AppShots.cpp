// Runs the real window on a generated fixture home and saves PNG files of each state in two themes:
// idle, the scan-mode switch disabled, Options menu, scanning, done with a callout, the unread-places
// card, a notice, the Trash confirmation and the selection bar. Run under a display (Xvfb):
//   sparvel_app_shots OUTPUT_FOLDER
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DirectoryContents.h"
#include "DirectoryListing.h"
#include "LookStartup.h"
#include "MainWindow.h"
#include "ReviewModel.h"
#include "Shell.h"

Q_IMPORT_QML_PLUGIN(Sparvel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_LookPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ScreensPlugin)

namespace {

namespace fs = std::filesystem;

void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A file of `size` allocated bytes, last changed `days` ago.
void writeFile(const fs::path& path, off_t size, double days) {
    fs::create_directories(path.parent_path());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (size > 0) (void)::posix_fallocate(fd, 0, size);
    ::close(fd);
    const double when = double(std::time(nullptr)) - days * 86400.0;
    timeval times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(when);
    times[0].tv_usec = times[1].tv_usec = 0;
    ::utimes(path.c_str(), times);
}

// A home folder with something of most kinds, one standard folder that is a link (an unread place),
// and its own Trash, cache, temporary and settings folders.
void makeHome(const fs::path& base) {
    const fs::path home = base / "home";
    const off_t mb = 1000 * 1000;
    writeFile(home / "Library/Caches/org.example.Browser/data_1", 38 * mb, 2);
    writeFile(home / "Library/Caches/org.example.Browser/data_2", 12 * mb, 2);
    writeFile(home / "Library/Caches/org.example.Editor/index.db", 9 * mb, 1);
    writeFile(home / "Library/Logs/Updater/update.log", 3 * mb, 60);
    writeFile(home / "Library/Developer/Xcode/DerivedData/Orbit-abc/Build/Products/Orbit.app.o", 85 * mb, 45);
    writeFile(home / "Downloads/Setup-2.4.dmg", 120 * mb, 70);
    writeFile(home / "Downloads/photos-export.zip", 60 * mb, 95);
    writeFile(home / "Documents/Thesis draft.pdf", 4 * mb, 400);
    writeFile(home / "Movies/Holiday 2025.mov", 640 * mb, 20);
    writeFile(home / ".local/share/Trash/files/old notes.txt", 2 * mb, 10);
    fs::create_directories(base / "elsewhere/Music");
    fs::create_directory_symlink(base / "elsewhere/Music", home / "Music");
    fs::create_directories(home / ".cache");
    fs::create_directories(base / "tmp");
    ::chmod((base / "tmp").c_str(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
    ::setenv("TMPDIR", (base / "tmp").c_str(), 1);
}

std::atomic<bool> slowListings{false};

void pressKey(QQuickWindow* window, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}

void clickAt(QQuickWindow* window, QPointF point) {
    const QPointF global = window->mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}

class Shots {
public:
    Shots(QQuickWindow* window, sparvel::ReviewModel* model, QDir folder)
        : window_(window), model_(model), folder_(std::move(folder)) {}

    const QStringList themes{QStringLiteral("Lavender Haze"), QStringLiteral("Mint Cream")};

    bool save(const QString& state, const QString& theme) {
        const QString name = state + QLatin1Char('-') + QString(theme).replace(QLatin1Char(' '), QString()).toLower();
        const QString path = folder_.filePath(name + QStringLiteral(".png"));
        const bool saved = window_->grabWindow().save(path);
        std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
        std::fflush(stdout);
        ok_ = ok_ && saved;
        return saved;
    }

    // Saves the part of the window that `item` covers (grown by `margin` points), `zoom` times its size
    // without smoothing, so every edge shows its pixels.
    bool saveCloseUp(const QString& state, const QString& theme, const QQuickItem* item, double margin, int zoom) {
        const QString name = state + QLatin1Char('-') + QString(theme).replace(QLatin1Char(' '), QString()).toLower();
        const QString path = folder_.filePath(name + QStringLiteral(".png"));
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                                .adjusted(-margin, -margin, margin, margin);
        const QImage part = window_->grabWindow().copy(area.toAlignedRect());
        const bool saved = part.scaled(part.size() * zoom, Qt::KeepAspectRatio, Qt::FastTransformation).save(path);
        std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
        std::fflush(stdout);
        ok_ = ok_ && saved;
        return saved;
    }

    // Saves `state` in each theme, `wait` milliseconds after choosing the theme.
    void inEachTheme(const QString& state, int wait) {
        for (const QString& theme : themes) {
            sparvel::Shell::instance()->setStoredTheme(theme);
            settle(wait);
            save(state, theme);
        }
    }

    QObject* find(const char* name) const { return window_->findChild<QObject*>(QString::fromLatin1(name)); }
    bool ok() const { return ok_; }

private:
    QQuickWindow* window_;
    sparvel::ReviewModel* model_;
    QDir folder_;
    bool ok_ = true;
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    QTemporaryDir base;
    if (!base.isValid()) return 1;
    makeHome(base.path().toStdString());
    // Listings that take a while when asked, so the scanning state stays on screen.
    sparvel::setDirectoryReaderForTesting([](const std::string& path, sparvel::ResourceKeys keys) {
        if (slowListings) QThread::msleep(400);
        return sparvel::directoryContents(path, keys);
    });

    sparvel::setLookSurfaceFormat();
    QGuiApplication app(argc, argv);
    sparvel::prepareApplication();
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) return 1;

    auto* model = new sparvel::ReviewModel(&app);
    QQmlApplicationEngine engine;
    QQuickWindow* window = sparvel::loadMainWindow(engine, model);
    if (!window) return 1;
    window->requestActivate();
    Shots shots(window, model, folder);

    shots.inEachTheme(QStringLiteral("1-idle"), 1200);

    // The pointer at the idle orb's rim, below and right of its centre: the core turns as far as it goes.
    // Close-ups of the core and of the laptop at six times.
    if (auto* orb = qobject_cast<QQuickItem*>(shots.find("heroOrb"))) {
        const double d = orb->property("diameter").toDouble();
        QMetaObject::invokeMethod(orb, "handleHover", Q_ARG(QVariant, 0.95 * d), Q_ARG(QVariant, 0.85 * d));
        auto* core = orb->findChild<QQuickItem*>(QStringLiteral("core"));
        auto* laptop = orb->findChild<QQuickItem*>(QStringLiteral("idleGlyph"));
        for (const QString& theme : shots.themes) {
            sparvel::Shell::instance()->setStoredTheme(theme);
            settle(1200);
            shots.save(QStringLiteral("1-idle-rim"), theme);
            if (core) shots.saveCloseUp(QStringLiteral("1-idle-rim-core"), theme, core, 4, 6);
            if (laptop) shots.saveCloseUp(QStringLiteral("1-idle-rim-laptop"), theme, laptop, 12, 6);
        }
        QMetaObject::invokeMethod(orb, "handleExit");
        settle(1500);
    }

    // The scan-mode switch as a running removal leaves it: faded, not answering.
    if (QObject* toggle = shots.find("deepScanToggle")) {
        toggle->setProperty("enabled", false);
        shots.inEachTheme(QStringLiteral("1-mode-switch-disabled"), 500);
        toggle->setProperty("enabled", true);
    }

    QObject* menu = shots.find("optionsMenu");
    QMetaObject::invokeMethod(menu, "open");
    shots.inEachTheme(QStringLiteral("2-options-menu"), 500);
    QMetaObject::invokeMethod(menu, "close");

    slowListings = true;
    model->startScan();
    shots.inEachTheme(QStringLiteral("3-scanning"), 900);
    slowListings = false;
    QElapsedTimer clock;
    clock.start();
    while (model->phase() != sparvel::ReviewModel::Phase::done && clock.elapsed() < 60000) settle(50);

    // Keyboard focus: Tab from the window's start to the third control.
    for (int i = 0; i < 3; ++i) pressKey(window, Qt::Key_Tab);
    shots.inEachTheme(QStringLiteral("4-keyboard-focus"), 1500);

    // The pointer on the ring just clockwise of twelve o'clock: the first kind's arc (App Caches here).
    QObject* orb = shots.find("heroOrb");
    settle(1500);
    const double d = orb->property("diameter").toDouble();
    const double angle = 0.03 * 2 * M_PI - M_PI / 2;
    const double radius = d / 2 - 0.035 * d;
    QMetaObject::invokeMethod(orb, "handleHover", Q_ARG(QVariant, d / 2 + radius * std::cos(angle)),
                              Q_ARG(QVariant, d / 2 + radius * std::sin(angle)));
    shots.inEachTheme(QStringLiteral("4-done-callout"), 900);
    QMetaObject::invokeMethod(orb, "handleExit");

    // The "Go" menu after a scan: the found kinds enabled, the others not.
    if (auto* menuBar = window->property("menuBar").value<QQuickItem*>()) {
        QQuickItem* go = nullptr;
        QMetaObject::invokeMethod(menuBar, "itemAt", Q_RETURN_ARG(QQuickItem*, go), Q_ARG(int, 1));
        QObject* goMenu = go ? go->property("menu").value<QObject*>() : nullptr;
        if (goMenu) {
            // A click on the menu's title highlights it; the menu itself is opened directly, since a
            // synthetic click does not always leave it open.
            clickAt(window, go->mapToScene(QPointF(go->width() / 2, go->height() / 2)));
            settle(200);
            if (!goMenu->property("visible").toBool()) QMetaObject::invokeMethod(goMenu, "open");
            shots.inEachTheme(QStringLiteral("4-go-menu"), 500);
            QMetaObject::invokeMethod(goMenu, "close");
            settle(300);
        }
    }

    if (auto* flickable = qobject_cast<QQuickItem*>(shots.find("overviewScreen")->property("flickable").value<QObject*>())) {
        const double bottom = flickable->property("contentHeight").toDouble() - flickable->height();
        flickable->setProperty("contentY", std::max(0.0, bottom));
        shots.inEachTheme(QStringLiteral("5-unread-places"), 500);
        flickable->setProperty("contentY", 0.0);
    }

    model->setNoticeText(QStringLiteral("Moved 3 items to the Trash. 59 MB freed."));
    shots.inEachTheme(QStringLiteral("6-notice"), 500);
    model->setNoticeText(QString());

    model->setTrashToConfirmValue(QVariant(qint64(1234)));
    shots.inEachTheme(QStringLiteral("7-trash-confirmation"), 600);
    model->setTrashToConfirmValue(QVariant());

    model->selectClutter(true);
    shots.inEachTheme(QStringLiteral("8-selection"), 800);

    // A kind's list in the window, and the review sheet over it.
    QObject* rootView = shots.find("rootView");
    if (const QStringList kinds = model->kindsWithItemsNames(); !kinds.isEmpty()) {
        model->setRequestedRouteText(kinds.first());
        shots.inEachTheme(QStringLiteral("8-kind-screen"), 800);
        rootView->setProperty("showingReview", true);
        shots.inEachTheme(QStringLiteral("8-review-sheet"), 800);
        pressKey(window, Qt::Key_Escape);  // closes the sheet as a person would
        settle(300);
        model->setRequestedRouteText(QStringLiteral("overview"));
        // Back on the home screen kept beneath the kind, as it was before.
        shots.inEachTheme(QStringLiteral("8-back-to-overview"), 1200);
    }
    model->selectClutter(false);

    QObject* about = shots.find("aboutDialog");
    QMetaObject::invokeMethod(about, "open");
    shots.inEachTheme(QStringLiteral("9-about"), 600);
    QMetaObject::invokeMethod(about, "close");

    // The smallest window the user can make.
    window->resize(window->minimumSize());
    shots.inEachTheme(QStringLiteral("9-smallest-window"), 800);

    sparvel::setDirectoryReaderForTesting({});
    return shots.ok() ? 0 : 1;
}
