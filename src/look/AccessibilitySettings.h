#pragma once
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QProcess;
class QJSEngine;
class QQmlEngine;

namespace sparvel {

// Reduce Motion and Reduce Transparency, one object for the whole process. Reduce Motion follows the
// desktop where it says so (GNOME's enable-animations off), read once in the background; Reduce
// Transparency has no desktop setting here and starts off. A value set directly (tests, a settings
// screen) wins over what the desktop answers later.
class AccessibilitySettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency WRITE setReduceTransparency NOTIFY
                   reduceTransparencyChanged)

public:
    // The process-wide object; QML receives the same one. Owned by the application object.
    static AccessibilitySettings* instance();
    static AccessibilitySettings* create(QQmlEngine*, QJSEngine*);

    bool reduceMotion() const { return reduceMotion_; }
    bool reduceTransparency() const { return reduceTransparency_; }
    void setReduceMotion(bool on);
    void setReduceTransparency(bool on);

    // Parses the answer of `gsettings get org.gnome.desktop.interface enable-animations`:
    // true (Reduce Motion) only for "false"; none for anything else.
    static bool desktopAnswerMeansReduceMotion(const QByteArray& answer);

signals:
    void reduceMotionChanged();
    void reduceTransparencyChanged();

private:
    explicit AccessibilitySettings(QObject* parent);
    ~AccessibilitySettings() override;
    void askDesktop();
    void stopAsking();

    bool reduceMotion_ = false;
    bool reduceTransparency_ = false;
    bool motionSetDirectly_ = false;
    QPointer<QProcess> desktopQuery_;
};

}  // namespace sparvel
