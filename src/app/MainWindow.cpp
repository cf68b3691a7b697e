#include "MainWindow.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSurfaceFormat>

#include "ReviewModel.h"

namespace sparvel {

void prepareWindowFormat() {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(4);
    QSurfaceFormat::setDefaultFormat(format);
}

void prepareApplication() {
    QGuiApplication::setApplicationName(QStringLiteral("Sparvel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Sparvel"));
    QGuiApplication::setApplicationVersion(QStringLiteral(SPARVEL_VERSION));
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(13);
    QGuiApplication::setFont(font);
}

QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine, ReviewModel* model) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("reviewModel"), QVariant::fromValue<QObject*>(model)}});
    engine.load(QUrl(QStringLiteral("qrc:/Sparvel/App/Main.qml")));
    const QList<QObject*> roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}

}  // namespace sparvel
