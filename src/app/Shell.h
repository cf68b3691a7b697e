#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sparvel {

// What the window's views need beyond the model and the look: the fixed kind lists and texts, the
// stored theme, the texts the views build, and the few system actions they start.
class Shell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList standardKinds READ standardKinds CONSTANT)
    Q_PROPERTY(QStringList deepScanKinds READ deepScanKinds CONSTANT)
    Q_PROPERTY(QString storedTheme READ storedTheme WRITE setStoredTheme NOTIFY storedThemeChanged)

public:
    // The process-wide object; QML receives the same one.
    static Shell* instance();
    static Shell* create(QQmlEngine*, QJSEngine*);

    QStringList standardKinds() const;
    QStringList deepScanKinds() const;

    // The user default "theme" as stored (any string; the look falls back to lavender). Written at once.
    QString storedTheme() const;
    void setStoredTheme(const QString& raw);

    Q_INVOKABLE QString kindBlurb(const QString& kind) const;
    Q_INVOKABLE QString localeCount(double count) const;
    Q_INVOKABLE QString itemCount(double count) const;
    Q_INVOKABLE QString trashAlertMessage(double count) const;
    Q_INVOKABLE QString doneSubtitle(const QString& scopeTitle, double itemCount, double elapsedSeconds) const;
    Q_INVOKABLE bool hasUnreadPlaces(bool trashBlocked, double inaccessible, double timedOutFolders,
                                     double skippedRoots) const;
    Q_INVOKABLE QString unreadPlacesMessage(bool trashBlocked, double inaccessible, bool stalled,
                                            double timedOutFolders, double skippedRoots) const;
    Q_INVOKABLE QString kindTileLabel(const QString& kind, double bytes, double count) const;

    // The number of items of the model's last scan not removed since.
    Q_INVOKABLE int itemTotal(QObject* model) const;
    // The number of items in the model's one-click clean-up set.
    Q_INVOKABLE int clutterCount(QObject* model) const;
    // Linux has no Full Disk Access pane; this does what the engine's system places do there.
    Q_INVOKABLE void openFullDiskAccessSettings() const;

signals:
    void storedThemeChanged();

private:
    explicit Shell(QObject* parent) : QObject(parent) {}
};

}  // namespace sparvel
