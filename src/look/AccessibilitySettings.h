#pragma once
#include <QObject>
#include <QPointer>
#include <QDBusMessage>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QDBusConnection;
class QProcess;
class QJSEngine;
class QQmlEngine;

namespace sparvel {

// Reduce Motion and Reduce Transparency, one object for the whole process. Both follow the desktop
// while the application runs, through the XDG settings portal on the session bus: GNOME's
// enable-animations off or KDE's animation speed factor 0 means Reduce Motion; the high-contrast
// appearance means Reduce Transparency (as a raised contrast does on the platform the look comes
// from). Where no portal answers, Reduce Motion is read once from GNOME's settings tool and Reduce
// Transparency stays off. A value set directly (tests, a settings screen) wins over anything the
// desktop says later.
class AccessibilitySettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency WRITE setReduceTransparency NOTIFY
                   reduceTransparencyChanged)

public:
    // The process-wide object, following the desktop; QML receives the same one. Owned by the
    // application object.
    static AccessibilitySettings* instance();
    static AccessibilitySettings* create(QQmlEngine*, QJSEngine*);

    // An object of its own that follows nothing until told to (tests).
    explicit AccessibilitySettings(QObject* parent);
    ~AccessibilitySettings() override;

    bool reduceMotion() const { return reduceMotion_; }
    bool reduceTransparency() const { return reduceTransparency_; }
    void setReduceMotion(bool on);
    void setReduceTransparency(bool on);

    // Asks the settings portal on `bus` for the current values and follows its changes; when the
    // portal does not answer, falls back to GNOME's settings tool. Returns at once; answers arrive
    // on the event loop.
    void followPortal(const QDBusConnection& bus);

    // Parses the answer of `gsettings get org.gnome.desktop.interface enable-animations`:
    // true (Reduce Motion) only for "false"; none for anything else.
    static bool desktopAnswerMeansReduceMotion(const QByteArray& answer);
    // What a portal setting says: Reduce Motion on or off, or none when the setting is not about it.
    static std::optional<bool> reduceMotionFromSetting(const QString& group, const QString& key, const QVariant& value);
    static std::optional<bool> reduceTransparencyFromSetting(const QString& group, const QString& key,
                                                             const QVariant& value);

signals:
    void reduceMotionChanged();
    void reduceTransparencyChanged();

public slots:
    // The portal's SettingChanged signal: group, key, value (D-Bus delivers only to public slots).
    void portalSettingChanged(const QDBusMessage& change);

private:
    void askDesktop();
    void askSettingsTool();
    void stopAsking();
    void takeSetting(const QString& group, const QString& key, const QVariant& value);
    void desktopSaysMotion(bool on);
    void desktopSaysTransparency(bool on);

    bool reduceMotion_ = false;
    bool reduceTransparency_ = false;
    bool motionSetDirectly_ = false;
    bool transparencySetDirectly_ = false;
    QPointer<QProcess> desktopQuery_;
};

}  // namespace sparvel
