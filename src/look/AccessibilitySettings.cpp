#include "AccessibilitySettings.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace sparvel {
namespace {

// The desktop answers in milliseconds; a query that hangs is stopped rather than waited for.
constexpr int desktopQueryTimeoutMs = 2000;

}  // namespace

AccessibilitySettings* AccessibilitySettings::instance() {
    static QPointer<AccessibilitySettings> shared;
    if (!shared) {
        shared = new AccessibilitySettings(QCoreApplication::instance());
        shared->askDesktop();
    }
    return shared;
}

AccessibilitySettings* AccessibilitySettings::create(QQmlEngine*, QJSEngine*) {
    AccessibilitySettings* settings = instance();
    QJSEngine::setObjectOwnership(settings, QJSEngine::CppOwnership);
    return settings;
}

AccessibilitySettings::AccessibilitySettings(QObject* parent) : QObject(parent) {}

AccessibilitySettings::~AccessibilitySettings() { stopAsking(); }

void AccessibilitySettings::setReduceMotion(bool on) {
    motionSetDirectly_ = true;
    stopAsking();
    if (reduceMotion_ == on) return;
    reduceMotion_ = on;
    emit reduceMotionChanged();
}

void AccessibilitySettings::setReduceTransparency(bool on) {
    if (reduceTransparency_ == on) return;
    reduceTransparency_ = on;
    emit reduceTransparencyChanged();
}

bool AccessibilitySettings::desktopAnswerMeansReduceMotion(const QByteArray& answer) {
    return answer.trimmed() == "false";
}

void AccessibilitySettings::askDesktop() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (tool.isEmpty() || !QCoreApplication::instance()) return;
    auto* query = new QProcess(this);
    desktopQuery_ = query;
    connect(query, &QProcess::finished, this, [this, query](int exitCode, QProcess::ExitStatus status) {
        const QByteArray answer = query->readAllStandardOutput();
        desktopQuery_ = nullptr;
        if (!motionSetDirectly_ && status == QProcess::NormalExit && exitCode == 0 &&
            desktopAnswerMeansReduceMotion(answer) != reduceMotion_) {
            reduceMotion_ = !reduceMotion_;
            emit reduceMotionChanged();
        }
        query->deleteLater();
    });
    connect(query, &QProcess::errorOccurred, query, [query](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) query->deleteLater();
    });
    QTimer::singleShot(desktopQueryTimeoutMs, query, [this] { stopAsking(); });
    query->start(tool, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                        QStringLiteral("enable-animations")});
}

void AccessibilitySettings::stopAsking() {
    if (!desktopQuery_) return;
    QProcess* query = desktopQuery_;
    desktopQuery_ = nullptr;
    query->disconnect(this);
    if (query->state() != QProcess::NotRunning) {
        query->kill();
        query->waitForFinished(500);
    }
    query->deleteLater();
}

}  // namespace sparvel
