// Starts the real window as the application does (graphics caches prepared first) and waits until it
// shows its first screen. With "--clean" it then scans, deletes the Trash item it found and empties the
// rest of the Trash. Exits 0 when every step worked; prints the step that did not. Run by
// GraphicsCachesTest under a display of its own, with the folders it chose.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <functional>

#include "GraphicsCaches.h"
#include "LookStartup.h"
#include "MainWindow.h"
#include "ReviewModel.h"
#include "TrashEmptier.h"

Q_IMPORT_QML_PLUGIN(Sparvel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_LookPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ScreensPlugin)

namespace {

constexpr int patience = 60000;

bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < patience) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Runs one of the model's operations to its end.
bool finish(const std::function<void(std::function<void()>)>& operation) {
    bool ended = false;
    operation([&ended] { ended = true; });
    return waitFor([&ended] { return ended; });
}

int failed(const char* step, const QString& notice = {}) {
    std::fprintf(stderr, "first screen: %s %s\n", step, qPrintable(notice));
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool clean = argc > 1 && QByteArray(argv[1]) == "--clean";
    sparvel::setLookSurfaceFormat();
    sparvel::GraphicsCaches::prepare();
    QGuiApplication app(argc, argv);
    sparvel::prepareApplication();
    sparvel::TrashEmptier::setScriptRunnerForTesting(SPARVEL_TRASH_HELPER);

    auto* model = new sparvel::ReviewModel(&app);
    QQmlApplicationEngine engine;
    QQuickWindow* window = sparvel::loadMainWindow(engine, model);
    if (!window) return failed("the window was not built");
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; }, Qt::QueuedConnection);
    auto* overview = window->findChild<QQuickItem*>(QStringLiteral("overviewScreen"));
    // A few frames, so the effects of the home screen have built and drawn their shaders.
    if (!overview || !waitFor([&] { return frames >= 5 && overview->isVisible() && window->isExposed(); }))
        return failed("the home screen was not drawn");
    if (!clean) return 0;

    model->startScan();
    if (!waitFor([model] { return model->phase() == sparvel::ReviewModel::Phase::done; }))
        return failed("the scan did not end");
    if (model->itemsOfKind(sparvel::ItemKind::trash).empty()) return failed("the scan found no Trash item");
    model->setKindSelected(QStringLiteral("trash"), true);
    if (!finish([model](auto done) { model->removeSelection(done); }) || !model->noticeText().startsWith(QStringLiteral("Freed up")))
        return failed("the Trash item was not deleted:", model->noticeText());
    if (!finish([model](auto done) { model->requestEmptyTrash(done); }) || !model->trashToConfirm())
        return failed("the Trash was not counted:", model->noticeText());
    if (!finish([model](auto done) { model->emptyTrash(done); })) return failed("the Trash was not emptied:", model->noticeText());
    return 0;
}
