// Renders the result lists and sheets into PNG files, in two themes, so a person can look at them.
// Run under a display (Xvfb):  screens_shots OUTPUT_FOLDER
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

#include "Look.h"
#include "LookStartup.h"
#include "ScreensFixture.h"

Q_IMPORT_QML_PLUGIN(Sparvel_LookPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ScreensPlugin)

namespace {

void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The first visible item named `name` under `item`, through the visual tree (list delegates have no
// object parent to find them by).
const QQuickItem* visibleItemNamed(const QQuickItem* item, const QString& name) {
    if (!item->isVisible()) return nullptr;
    if (item->objectName() == name) return item;
    for (const QQuickItem* child : item->childItems())
        if (const QQuickItem* found = visibleItemNamed(child, name)) return found;
    return nullptr;
}

// The first visible Finder button of the list, with a few points around it, eight times its size.
bool saveFinderButton(const QQuickView& view, const QImage& window, const QString& path) {
    if (const QQuickItem* button = visibleItemNamed(view.rootObject(), QStringLiteral("finderButton"))) {
        const QRect area =
            button->mapRectToScene(QRectF(0, 0, button->width(), button->height())).adjusted(-6, -6, 6, 6).toAlignedRect();
        const QImage part = window.copy(area);
        return part.scaled(part.size() * 8, Qt::KeepAspectRatio, Qt::FastTransformation).save(path);
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    sparvel::registerLookFonts();
    QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screens-shots"));
    folder.mkpath(QStringLiteral("."));

    sparvel::testing::ScreensFixture fixture;
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.rootContext()->setContextProperty(QStringLiteral("fixture"), &fixture);
    view.setSource(QUrl::fromLocalFile(QStringLiteral(SHOTS_QML)));
    if (view.status() != QQuickView::Ready) return 1;
    view.show();

    const QStringList scenes = {"kind-caches",   "kind-large",    "kind-search-none", "group-duplicates",
                                "compare",       "compare-three", "preview-image",    "preview-pdf",
                                "preview-text",  "preview-other", "review",           "skipped"};
    const QStringList themes = {QStringLiteral("Lavender Haze"), sparvel::Look::instance()->themes().value(2)};
    int failures = 0;
    for (const QString& theme : themes) {
        sparvel::Look::instance()->setTheme(theme);
        for (const QString& scene : scenes) {
            QMetaObject::invokeMethod(view.rootObject(), "show", Q_ARG(QVariant, scene));
            settle(1500);
            QString path = folder.filePath(theme.toLower().replace(' ', '-') + '-' + scene + ".png");
            const QImage window = view.grabWindow();
            bool saved = window.save(path);
            failures += saved ? 0 : 1;
            std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
            // A row's Finder button at eight times, unsmoothed.
            if (scene == QStringLiteral("kind-large")) {
                const QString closeUp = path.chopped(4) + QStringLiteral("-finder-button.png");
                saved = saveFinderButton(view, window, closeUp);
                failures += saved ? 0 : 1;
                std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(closeUp));
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
