/*
 * Sets the process-wide names, fonts and size format, then loads the QML root and hands back its
 * window.
 */
#include "MainWindow.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "LookStartup.h"
#include "ReviewModel.h"
#include "ScreenWarmUp.h"
#include "ShellText.h"

namespace sparvel {

// Only static setters, so GraphicsCaches::prepare can call this early and prepareApplication can
// repeat it harmlessly.
void nameApplication() {
    QGuiApplication::setApplicationName(QStringLiteral("Sparvel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Sparvel"));
    QGuiApplication::setApplicationVersion(QStringLiteral(SPARVEL_VERSION));
}

void prepareApplication() {
    nameApplication();
    registerLookFonts();
    shelltext::showSizesInLocale(QLocale());
}

QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine, ReviewModel* model) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Has to precede load(), which applies initial properties while creating the root object.
    engine.setInitialProperties({{QStringLiteral("reviewModel"), QVariant::fromValue<QObject*>(model)}});
    engine.load(QUrl(QStringLiteral("qrc:/Sparvel/App/Main.qml")));
    const QList<QObject*> roots = engine.rootObjects();
    // A failed load leaves no roots, and a root of another type casts to null.
    auto* window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    // The window owns the warm-up as its QObject parent, so the returned pointer is dropped.
    if (window) ScreenWarmUp::start(window, &engine);
    return window;
}

}  // namespace sparvel
