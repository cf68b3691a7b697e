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
#include "OrbMath.h"
#include "ReviewModel.h"
#include <cmath>

Q_IMPORT_QML_PLUGIN(Sparvel_LookPlugin)

namespace {

void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

using Phase = sparvel::ReviewModel::Phase;

struct Shot {
    QString theme;
    Phase phase;
    QString hoveredKind;  // the kind the pointer rests on, or none
    bool reduceMotion = false;
    bool reduceTransparency = false;
    QString name;
    QPointF pointer;  // where the pointer rests over the orb, or (-1, -1) for nowhere
};

// A part of the window at `zoom` times its size, without smoothing, so every edge shows its pixels.
bool saveZoomed(const QImage& window, const QRect& part, int zoom, const QString& path) {
    return window.copy(part).scaled(part.size() * zoom, Qt::KeepAspectRatio, Qt::FastTransformation).save(path);
}

// The middle of `kind`'s arc on the orb's ring, in the orb's coordinates.
QPointF pointOnArc(const QQuickItem* orb, const QString& kind) {
    const double d = orb->property("diameter").toDouble();
    const auto segments = sparvel::OrbMath::segmentsFrom(orb->property("segments").toList());
    for (const sparvel::orb::SegmentArc& arc : sparvel::orb::segmentArcs(segments)) {
        if (QString::fromUtf8(sparvel::rawValue(arc.kind).data(), qsizetype(sparvel::rawValue(arc.kind).size())) != kind) continue;
        const double angle = (arc.start + arc.end) * M_PI - M_PI / 2;
        const double radius = d / 2 - 0.035 * d;
        return {d / 2 + radius * std::cos(angle), d / 2 + radius * std::sin(angle)};
    }
    return {-1, -1};
}

bool render(QQuickView& view, const Shot& shot, const QDir& folder) {
    sparvel::Look::instance()->setTheme(shot.theme);
    sparvel::AccessibilitySettings::instance()->setReduceMotion(shot.reduceMotion);
    sparvel::AccessibilitySettings::instance()->setReduceTransparency(shot.reduceTransparency);
    QQuickItem* root = view.rootObject();
    root->setProperty("phase", int(shot.phase));
    root->setProperty("animated", shot.phase == Phase::scanning);
    settle(shot.phase == Phase::done ? 1800 : 700);
    QQuickItem* orb = root->findChild<QQuickItem*>(QStringLiteral("orb"));
    const QPointF pointer = shot.hoveredKind.isEmpty() ? shot.pointer : pointOnArc(orb, shot.hoveredKind);
    if (pointer.x() >= 0) {
        QMetaObject::invokeMethod(orb, "handleHover", Q_ARG(QVariant, pointer.x()), Q_ARG(QVariant, pointer.y()));
        settle(1000);
    }
    const QImage window = view.grabWindow();
    // The whole window, the orb with its glow and callout at twice the size, and close-ups at four to
    // eight times, unsmoothed: a badge, a pill, a card's corner, and the orb's edges where a layer or a
    // painted item ends (the glow's rim, the track and rings at 12 and 3 o'clock, the core's edge and
    // its highlight, the laptop's base).
    struct CloseUp {
        const char* suffix;
        QRect part;
        int zoom;
    };
    static const CloseUp closeUps[] = {
        {"-orb", {20, 100, 360, 360}, 2},
        {"-badge", {540, 105, 70, 70}, 6},
        {"-pill", {475, 240, 190, 70}, 4},
        {"-card", {455, 20, 90, 70}, 6},
        {"-core-edge", {105, 255, 50, 50}, 8},
        {"-glow-edge", {40, 240, 40, 80}, 8},
        {"-ring-top", {165, 138, 70, 30}, 8},
        {"-ring-right", {318, 245, 30, 70}, 8},
        {"-core-highlight", {150, 195, 100, 40}, 8},
        {"-laptop-base", {150, 285, 110, 45}, 8},
    };
    const QString base = folder.filePath(shot.name);
    bool saved = window.save(base + QStringLiteral(".png"));
    for (const CloseUp& closeUp : closeUps)
        saved = saveZoomed(window, closeUp.part, closeUp.zoom, base + QString::fromLatin1(closeUp.suffix) + QStringLiteral(".png")) && saved;
    const QString path = base + QStringLiteral(".png");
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

    // Pointer places over the 260-point orb of the gallery: on an arc of the ring, or near the centre.
    const QPointF nowhere(-1, -1);
    const QPointF nearCentre(190, 90);
    // At the rim, below and right of the centre: the core turns as far as it goes.
    const QPointF atRim(250, 222);
    QList<Shot> shots;
    for (const QString& theme : sparvel::Look::instance()->themes()) {
        const QString slug = theme.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
        shots << Shot{theme, Phase::idle, "", false, false, slug + "-idle", nowhere}
              << Shot{theme, Phase::scanning, "", false, false, slug + "-scanning", nowhere}
              << Shot{theme, Phase::done, "", false, false, slug + "-done", nowhere}
              << Shot{theme, Phase::done, "builds", false, false, slug + "-done-callout", nowhere}
              << Shot{theme, Phase::idle, "", false, false, slug + "-idle-tilted", nearCentre}
              << Shot{theme, Phase::idle, "", false, false, slug + "-idle-rim", atRim}
              << Shot{theme, Phase::done, "caches", false, false, slug + "-done-caches", nowhere};
    }
    shots << Shot{"Lavender Haze", Phase::done, "mail", false, false, "lavender-haze-done-callout-small", nowhere}
          << Shot{"Lavender Haze", Phase::done, "caches", false, true, "lavender-haze-reduce-transparency", nowhere}
          << Shot{"Mint Cream", Phase::scanning, "", true, false, "mint-cream-reduce-motion-scanning", nowhere};

    bool allSaved = true;
    for (const Shot& shot : shots) allSaved = render(view, shot, folder) && allSaved;
    return allSaved ? 0 : 1;
}
