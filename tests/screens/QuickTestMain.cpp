// Runs the Qt Quick tests of the result lists and sheets (tests/screens/qml/tst_*.qml) over the real
// model and list models, the kind and group screens inside the window's root view, with a fixture
// object (`fixture`) that builds models and fixture files.
#include <QQmlContext>
#include <QQmlEngine>
#include <QThread>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "ScreensFixture.h"

Q_IMPORT_QML_PLUGIN(Sparvel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_LookPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ScreensPlugin)

class Setup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("fixture"), &fixture_);
    }
    void cleanupTestCase() {
        // Let the pool's workers end before the process checks for leaks.
        QThreadPool::globalInstance()->waitForDone();
        QThread::msleep(100);
    }

private:
    sparvel::testing::ScreensFixture fixture_;
};

QUICK_TEST_MAIN_WITH_SETUP(screens_views, Setup)

#include "QuickTestMain.moc"
