/*
 * Keeps two switches, reduced motion and reduced transparency, in step with the desktop until a
 * caller sets them directly. The portal is asked first over D-Bus; its replies and later change
 * signals both pass through takeSetting(), where two parsers turn a setting into yes, no or
 * nothing. When no portal can be reached, a gsettings child process supplies the motion value
 * alone. Each switch has a flag that shuts out desktop answers once it was set by hand.
 */
#include "AccessibilitySettings.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QJSEngine>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace sparvel {
namespace {

// The desktop answers in milliseconds; a query that hangs is stopped rather than waited for.
constexpr int desktopQueryTimeoutMs = 2000;

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");

// Serves twice: as the portal's group name and as the schema passed to gsettings.
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kdeGlobals = QStringLiteral("org.kde.kdeglobals.KDE");
const QString appearance = QStringLiteral("org.freedesktop.appearance");

struct Setting {
    QString group;
    QString key;
};

// An entry needs a matching branch in one of the two ...FromSetting() parsers, or takeSetting()
// drops its value.
const Setting watchedSettings[] = {
    {gnomeInterface, QStringLiteral("enable-animations")},
    {kdeGlobals, QStringLiteral("AnimationDurationFactor")},
    {appearance, QStringLiteral("contrast")},
};

// The portal wraps a setting's value in one or two variants.
QVariant unwrapped(QVariant value) {
    // The bound ends the loop on deeper nesting; a plain value passes through unchanged.
    for (int depth = 0; depth < 3 && value.canConvert<QDBusVariant>(); ++depth) value = value.value<QDBusVariant>().variant();
    return value;
}

// A session bus exists only where the session says so; without one, asking would start a bus
// daemon on a headless machine (tests, CI) or wait for nothing.
bool sessionBusAnnounced() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

}  // namespace

AccessibilitySettings* AccessibilitySettings::instance() {
    // The QPointer turns null when the application object deletes its child, so a later call
    // builds a new object instead of returning a dangling pointer.
    static QPointer<AccessibilitySettings> shared;
    if (!shared) {
        shared = new AccessibilitySettings(QCoreApplication::instance());
        // Called here and not in the constructor, so that an object built directly stays detached
        // from the desktop.
        shared->askDesktop();
    }
    return shared;
}

AccessibilitySettings* AccessibilitySettings::create(QQmlEngine*, QJSEngine*) {
    AccessibilitySettings* settings = instance();
    // Otherwise the QML engine would take ownership and delete an object that C++ callers still
    // use.
    QJSEngine::setObjectOwnership(settings, QJSEngine::CppOwnership);
    return settings;
}

AccessibilitySettings::AccessibilitySettings(QObject* parent) : QObject(parent) {}

AccessibilitySettings::~AccessibilitySettings() { stopAsking(); }

void AccessibilitySettings::setReduceMotion(bool on) {
    // Set before the comparison, so that even an unchanged value pins the switch:
    // setReduceMotion(false) on a fresh object emits nothing, yet a later desktop answer of true
    // is ignored.
    motionSetDirectly_ = true;
    stopAsking();
    if (reduceMotion_ == on) return;
    reduceMotion_ = on;
    emit reduceMotionChanged();
}

// There is no query to stop here, since the settings tool reports motion only.
void AccessibilitySettings::setReduceTransparency(bool on) {
    transparencySetDirectly_ = true;
    if (reduceTransparency_ == on) return;
    reduceTransparency_ = on;
    emit reduceTransparencyChanged();
}

void AccessibilitySettings::desktopSaysMotion(bool on) {
    if (motionSetDirectly_ || reduceMotion_ == on) return;
    reduceMotion_ = on;
    emit reduceMotionChanged();
}

void AccessibilitySettings::desktopSaysTransparency(bool on) {
    if (transparencySetDirectly_ || reduceTransparency_ == on) return;
    reduceTransparency_ = on;
    emit reduceTransparencyChanged();
}

bool AccessibilitySettings::desktopAnswerMeansReduceMotion(const QByteArray& answer) {
    // The tool ends its answer with a newline, which would defeat the comparison.
    return answer.trimmed() == "false";
}

// False and none differ for the caller: false switches Reduce Motion off, none leaves it as it is.
std::optional<bool> AccessibilitySettings::reduceMotionFromSetting(const QString& group, const QString& key,
                                                                   const QVariant& value) {
    const QVariant plain = unwrapped(value);
    // The sense is inverted: animations enabled gives false. A value that is not a bool yields
    // none.
    if (group == gnomeInterface && key == QLatin1String("enable-animations") && plain.typeId() == QMetaType::Bool)
        return !plain.toBool();
    if (group == kdeGlobals && key == QLatin1String("AnimationDurationFactor")) {
        bool isNumber = false;
        const double factor = plain.toDouble(&isNumber);
        // A factor of 0 gives true, 0.5 gives false.
        if (isNumber) return factor <= 0;
    }
    return std::nullopt;
}

std::optional<bool> AccessibilitySettings::reduceTransparencyFromSetting(const QString& group, const QString& key,
                                                                         const QVariant& value) {
    if (group != appearance || key != QLatin1String("contrast")) return std::nullopt;
    bool isNumber = false;
    const uint contrast = unwrapped(value).toUInt(&isNumber);
    if (!isNumber) return std::nullopt;
    return contrast == 1;  // 0: no preference, 1: higher contrast
}

// The parsers accept different groups, so one setting changes at most one switch.
void AccessibilitySettings::takeSetting(const QString& group, const QString& key, const QVariant& value) {
    if (const std::optional<bool> motion = reduceMotionFromSetting(group, key, value)) desktopSaysMotion(*motion);
    if (const std::optional<bool> transparency = reduceTransparencyFromSetting(group, key, value))
        desktopSaysTransparency(*transparency);
}

void AccessibilitySettings::portalSettingChanged(const QDBusMessage& change) {
    const QVariantList arguments = change.arguments();
    // The indexing below needs three arguments; a message of another shape is ignored.
    if (arguments.size() != 3) return;
    takeSetting(arguments[0].toString(), arguments[1].toString(), arguments[2]);
}

void AccessibilitySettings::askDesktop() {
    if (!QCoreApplication::instance()) return;
    if (sessionBusAnnounced()) {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            followPortal(bus);
            return;
        }
    }
    askSettingsTool();
}

void AccessibilitySettings::followPortal(const QDBusConnection& bus) {
    QDBusConnection connection(bus);
    // Subscribed before the first read, so that a change made while the reads are under way is not
    // missed.
    connection.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                       SLOT(portalSettingChanged(QDBusMessage)));
    // The portal reads one setting per call; the first to fail means no portal, and the settings tool
    // answers instead.
    auto portalMissing = std::make_shared<bool>(false);
    // The callbacks share portalMissing, so several failed reads start the settings tool only
    // once.
    for (const Setting& setting : watchedSettings) {
        QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface, QStringLiteral("Read"));
        read << setting.group << setting.key;
        auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(read, desktopQueryTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, setting, portalMissing] {
            const QDBusPendingReply<QDBusVariant> reply = *watcher;
            watcher->deleteLater();
            if (!reply.isError()) {
                takeSetting(setting.group, setting.key, reply.value().variant());
                return;
            }
            // Only the errors listed here count as a missing portal; any other error leaves the
            // switch as it is and starts no fallback.
            const QString error = reply.error().name();
            const bool noPortal = error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
                                  error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
                                  error == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
                                  error == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface") ||
                                  error == QLatin1String("org.freedesktop.DBus.Error.Disconnected");
            if (noPortal && !*portalMissing) {
                *portalMissing = true;
                askSettingsTool();
            }
        });
    }
}

void AccessibilitySettings::askSettingsTool() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    // One query at a time, and none when a direct value would overrule its answer.
    if (tool.isEmpty() || motionSetDirectly_ || desktopQuery_) return;
    auto* query = new QProcess(this);
    desktopQuery_ = query;
    connect(query, &QProcess::finished, this, [this, query](int exitCode, QProcess::ExitStatus status) {
        const QByteArray answer = query->readAllStandardOutput();
        desktopQuery_ = nullptr;
        // A crash or a non-zero exit is no answer and leaves the switch alone.
        if (status == QProcess::NormalExit && exitCode == 0) desktopSaysMotion(desktopAnswerMeansReduceMotion(answer));
        query->deleteLater();
    });
    // A process that fails to start never emits finished, so it is deleted here; desktopQuery_,
    // being a QPointer, then turns null by itself.
    connect(query, &QProcess::errorOccurred, query, [query](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) query->deleteLater();
    });
    // With query as its context, the timer is dropped together with the process object and cannot
    // stop a later query.
    QTimer::singleShot(desktopQueryTimeoutMs, query, [this] { stopAsking(); });
    query->start(tool, {QStringLiteral("get"), gnomeInterface, QStringLiteral("enable-animations")});
}

void AccessibilitySettings::stopAsking() {
    if (!desktopQuery_) return;
    QProcess* query = desktopQuery_;
    desktopQuery_ = nullptr;
    // waitForFinished() below can emit finished; disconnecting first keeps the handler from taking
    // an answer that was given up.
    query->disconnect(this);
    if (query->state() != QProcess::NotRunning) {
        query->kill();
        // Blocks the caller for up to 500 ms, so that the killed process can end before its object
        // is deleted.
        query->waitForFinished(500);
    }
    query->deleteLater();
}

}  // namespace sparvel
