#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sparvel {

// What the window's views need beyond the model and the look: the stored theme, the sentences the
// views build, and the system action they start.
class Shell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString storedTheme READ storedTheme WRITE setStoredTheme NOTIFY storedThemeChanged)

public:
    // The process-wide object; QML receives the same one.
    static Shell* instance();
    static Shell* create(QQmlEngine*, QJSEngine*);

    // The user default "theme" as stored (any string; the look falls back to lavender). Written at once.
    QString storedTheme() const;
    void setStoredTheme(const QString& raw);

    Q_INVOKABLE QString localeCount(double count) const;
    Q_INVOKABLE QString itemCount(double count) const;
    Q_INVOKABLE QString trashAlertMessage(double count) const;
    Q_INVOKABLE QString doneSubtitle(const QString& scopeTitle, double itemCount, double elapsedSeconds) const;
    Q_INVOKABLE bool hasUnreadPlaces(bool trashBlocked, double inaccessible, double timedOutFolders,
                                     double skippedRoots) const;
    Q_INVOKABLE QString unreadPlacesMessage(bool trashBlocked, double inaccessible, bool stalled,
                                            double timedOutFolders, double skippedRoots) const;
    Q_INVOKABLE QString kindTileLabel(const QString& kind, double bytes, double count) const;

    // Linux has no Full Disk Access pane; this does what the engine's system places do there.
    Q_INVOKABLE void openFullDiskAccessSettings() const;

signals:
    void storedThemeChanged();

private:
    explicit Shell(QObject* parent) : QObject(parent) {}
};

}  // namespace sparvel
