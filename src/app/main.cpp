/*
 * Prepares the process, builds the application, model and engine, then runs the event loop until
 * it ends.
 */
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

#include "GraphicsCaches.h"
#include "LookStartup.h"
#include "MainWindow.h"
#include "ReviewModel.h"

Q_IMPORT_QML_PLUGIN(Sparvel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_LookPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ScreensPlugin)

int main(int argc, char* argv[]) {
    sparvel::setLookSurfaceFormat();
    sparvel::GraphicsCaches::prepare();
    QGuiApplication app(argc, argv);
    sparvel::prepareApplication();

    // The one model, for the life of the process.
    auto* model = new sparvel::ReviewModel(&app);
    // Declared after `app`, so it is destroyed first, while the model that `app` owns still
    // exists.
    QQmlApplicationEngine engine;
    if (!sparvel::loadMainWindow(engine, model)) return 1;
    return app.exec();
}
