#pragma once
#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sparvel {

// The texts, dates, paths and desktop actions of the result lists and sheets, for QML. Kinds are
// given by their raw value ("caches"). Creating it installs the image providers of thumbnails and PDF pages.
class Screens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString home READ home CONSTANT)

public:
    static Screens* create(QQmlEngine* engine, QJSEngine*);

    QString home() const { return home_; }

    Q_INVOKABLE QString countLine(const QString& kind, qint64 count, bool hasGroup) const;
    Q_INVOKABLE QString groupDescription(const QString& kind) const;
    Q_INVOKABLE QString groupSubtitle(const QString& kind, qint64 count, const QDateTime& oldest,
                                      const QDateTime& newest, qint64 distinctFolders) const;
    Q_INVOKABLE QString compareFooter(int selected, int count) const;
    Q_INVOKABLE QString fullySelectedWarning(const QStringList& setNames) const;
    Q_INVOKABLE QString removalNote(int permanentItems, bool simulatorsAmongThem) const;
    Q_INVOKABLE QString overflowText(int rest) const;
    Q_INVOKABLE QString blockedTitle(qint64 listed, qint64 inaccessible) const;
    Q_INVOKABLE QString abbreviatedDate(const QDateTime& date) const;
    Q_INVOKABLE QString abbreviatedDateTime(const QDateTime& date) const;
    Q_INVOKABLE QString formattedCount(qint64 count) const;
    Q_INVOKABLE QString tildePath(const QString& path) const;
    // `text` shortened in the middle so that it fills at most `lines` lines of `width` in `font`.
    Q_INVOKABLE QString elideMiddle(const QString& text, const QFont& font, double width, int lines) const;
    // The image source of a file's thumbnail ("" for no path).
    Q_INVOKABLE QString thumbnailSource(const QString& path) const;
    // The image source of page `page` (from 0) of a PDF.
    Q_INVOKABLE QString pdfPageSource(const QString& path, int page) const;
    // The file URL of a path.
    Q_INVOKABLE QUrl fileUrl(const QString& path) const;
    // Shows the file in the desktop's file manager.
    Q_INVOKABLE void revealInFileManager(const QString& path) const;
    // Opens the settings page for Full Disk Access (there is none on Linux: nothing visible happens).
    Q_INVOKABLE void openFullDiskAccessSettings() const;
    // Opens the file with the desktop's default application.
    Q_INVOKABLE void openExternally(const QString& path) const;

private:
    Screens();

    QString home_;
};

}  // namespace sparvel
