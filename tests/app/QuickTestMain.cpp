// Runs the Qt Quick tests of the window's views (tests/app/qml/tst_*.qml) over real models on fixture
// homes, in US English so counts read "1,234".
#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "AppTestSupport.h"
#include "MainWindow.h"

Q_IMPORT_QML_PLUGIN(Sparvel_AppPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_LookPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Sparvel_ScreensPlugin)

class Setup : public QObject {
    Q_OBJECT
public:
    Setup() {
        sparvel::testing::AppTestSupport::useFixtureSystemFolders();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

public slots:
    void applicationAvailable() { sparvel::prepareApplication(); }
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("support"), &support_);
    }

private:
    sparvel::testing::AppTestSupport support_;
};

QUICK_TEST_MAIN_WITH_SETUP(app_views, Setup)

#include "QuickTestMain.moc"
