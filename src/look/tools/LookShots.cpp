// Renders the shared components and the hero orb into PNG files, one per theme, phase and
// accessibility setting, so a person can look at them. Run under a display (Xvfb):
//   sparvel_look_shots OUTPUT_FOLDER
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

#include "AccessibilitySettings.h"
#include "Look.h"
#include "LookStartup.h"

Q_IMPORT_QML_PLUGIN(Sparvel_LookPlugin)

namespace {

void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct Shot {
    QString theme;
    QString phase;
    QString hoveredKind;
    bool reduceMotion = false;
    bool reduceTransparency = false;
    QString name;
    QVariantMap orbState;  // view state to set on the orb, as a pointer would (tilt, focus)
};

bool render(QQuickView& view, const Shot& shot, const QDir& folder) {
    sparvel::Look::instance()->setTheme(shot.theme);
    sparvel::AccessibilitySettings::instance()->setReduceMotion(shot.reduceMotion);
    sparvel::AccessibilitySettings::instance()->setReduceTransparency(shot.reduceTransparency);
    QQuickItem* root = view.rootObject();
    root->setProperty("phase", shot.phase);
    root->setProperty("animated", shot.phase == QLatin1String("scanning"));
    settle(shot.phase == QLatin1String("done") ? 1800 : 700);
    QQuickItem* orb = root->findChild<QQuickItem*>(QStringLiteral("orb"));
    if (!shot.hoveredKind.isEmpty()) orb->setProperty("hovered", shot.hoveredKind);
    for (auto it = shot.orbState.cbegin(); it != shot.orbState.cend(); ++it)
        orb->setProperty(it.key().toUtf8().constData(), it.value());
    if (!shot.hoveredKind.isEmpty() || !shot.orbState.isEmpty()) settle(400);
    const QImage window = view.grabWindow();
    // The whole window, and the orb with its glow and callout at twice the size.
    const QString path = folder.filePath(shot.name + QStringLiteral(".png"));
    const QString orbPath = folder.filePath(shot.name + QStringLiteral("-orb.png"));
    const QImage closeUp = window.copy(20, 100, 360, 360).scaled(720, 720, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const bool saved = window.save(path) && closeUp.save(orbPath);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    std::fflush(stdout);
    return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
    sparvel::setLookSurfaceFormat();
    QGuiApplication app(argc, argv);
    sparvel::registerLookFonts();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) return 1;

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setSource(QUrl(QStringLiteral("qrc:/Sparvel/LookShots/Gallery.qml")));
    if (view.status() != QQuickView::Ready) return 1;
    view.show();

    QList<Shot> shots;
    for (const QString& theme : sparvel::Look::instance()->themes()) {
        const QString slug = theme.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
        shots << Shot{theme, "idle", "", false, false, slug + "-idle", {}}
              << Shot{theme, "scanning", "", false, false, slug + "-scanning", {}}
              << Shot{theme, "done", "", false, false, slug + "-done", {}}
              << Shot{theme, "done", "builds", false, false, slug + "-done-callout", {}};
    }
    shots << Shot{"Lavender Haze", "done", "mail", false, false, "lavender-haze-done-callout-small", {}}
          << Shot{"Lavender Haze", "done", "caches", false, true, "lavender-haze-reduce-transparency", {}}
          << Shot{"Mint Cream", "scanning", "", true, false, "mint-cream-reduce-motion-scanning", {}}
          << Shot{"Sky Pastel", "idle", "", false, false, "sky-pastel-idle-pointer-near-centre",
                  {{"focusLevel", 1.0}, {"tiltX", 0.5}, {"tiltY", -0.3}}};

    bool allSaved = true;
    for (const Shot& shot : shots) allSaved = render(view, shot, folder) && allSaved;
    return allSaved ? 0 : 1;
}
