// Runs the Qt Quick tests of the shared components (tests/look/qml/tst_*.qml).
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include "LookStartup.h"

Q_IMPORT_QML_PLUGIN(Sparvel_LookPlugin)

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { sparvel::registerLookFonts(); }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/")); }
};

QUICK_TEST_MAIN_WITH_SETUP(look_components, Setup)

#include "QuickTestMain.moc"
