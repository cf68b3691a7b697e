/*
 * Serves QML with display texts, image sources and desktop actions by forwarding to plain C++
 * functions. Texts that depend on a kind first turn the raw string into an ItemKind and then go to
 * screentext. The image sources built here name the providers that create() registers, and those
 * providers undo the percent encoding when an image is requested. The only state is the home
 * folder, read once at construction, so the methods are const and can be called in any order.
 */
#include "Screens.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QQmlEngine>
#include <QUrl>

#include "FileFacts.h"
#include "HomeFolder.h"
#include "ItemBuilder.h"
#include "ItemKind.h"
#include "LookStartup.h"
#include "ScreenText.h"
#include "SystemPlaces.h"
#include "Thumbnails.h"

namespace sparvel {

namespace {

// A raw value that matches no kind falls back to caches, so a misspelt kind in QML shows the
// caches wording instead of failing.
ItemKind kindOf(const QString& raw) {
    return itemKindFromRawValue(raw.toStdString()).value_or(ItemKind::caches);
}

// Used both to register the providers and to build the sources below; a source whose name differs
// from the registered one finds no provider.
const QString thumbnailProviderName = QStringLiteral("thumbnail");
const QString pdfPageProviderName = QStringLiteral("pdfpage");

}  // namespace

// The engine takes ownership of each provider. The checks keep a provider that is already
// registered, since adding another under the same name would replace it.
Screens* Screens::create(QQmlEngine* engine, QJSEngine*) {
    if (!engine->imageProvider(thumbnailProviderName))
        engine->addImageProvider(thumbnailProviderName, new FileImageProvider(FileImageProvider::Kind::thumbnail));
    if (!engine->imageProvider(pdfPageProviderName))
        engine->addImageProvider(pdfPageProviderName, new FileImageProvider(FileImageProvider::Kind::pdfPage));
    return new Screens;
}

// Private, so that QML has to go through create(); with a public default constructor the engine
// could build the object itself and the providers would be missing.
Screens::Screens() : home_(QString::fromStdString(homeDirectory())) {}

QString Screens::countLine(const QString& kind, qint64 count, bool hasGroup) const {
    return screentext::countLine(kindOf(kind), count, hasGroup);
}

QString Screens::groupDescription(const QString& kind) const { return screentext::groupDescription(kindOf(kind)); }

QString Screens::groupSubtitle(const QString& kind, qint64 count, const QDateTime& oldest, const QDateTime& newest,
                               qint64 distinctFolders) const {
    return screentext::groupSubtitle(kindOf(kind), count, oldest, newest, distinctFolders);
}

QString Screens::compareFooter(int selected, int count) const { return screentext::compareFooter(selected, count); }

QString Screens::fullySelectedWarning(const QStringList& setNames) const {
    return screentext::fullySelectedWarning(setNames);
}

QString Screens::removalNote(int permanentItems, bool simulatorsAmongThem) const {
    return screentext::removalNote(permanentItems, simulatorsAmongThem);
}

QString Screens::overflowText(int rest) const { return screentext::overflowText(rest); }

QString Screens::blockedTitle(qint64 listed, qint64 inaccessible) const {
    return screentext::blockedTitle(listed, inaccessible);
}

QString Screens::abbreviatedDate(const QDateTime& date) const { return screentext::abbreviatedDate(date); }

QString Screens::abbreviatedDateTime(const QDateTime& date) const { return screentext::abbreviatedDateTime(date); }

QString Screens::formattedCount(qint64 count) const { return screentext::formattedCount(count); }

QString Screens::tildePath(const QString& path) const {
    return QString::fromStdString(ItemBuilder::abbreviatingWithTilde(path.toStdString(), home_.toStdString()));
}

// Measures the text as one long line. With 2 lines of width 200 and an average character of 7, the
// room is 2 * 200 - 7 = 393; a single line gets exactly its width. Without a usable width or line
// count the text comes back unchanged.
QString Screens::elideMiddle(const QString& text, const QFont& font, double width, int lines) const {
    if (width <= 0 || lines < 1) return text;
    QFontMetricsF metrics(font);
    // Wrapping anywhere fills all but a fraction of a character of each line.
    double room = lines * width - (lines - 1) * metrics.averageCharWidth();
    return metrics.elidedText(text, Qt::ElideMiddle, room);
}

QString Screens::thumbnailSource(const QString& path) const {
    if (path.isEmpty()) return {};
    return QStringLiteral("image://") + thumbnailProviderName + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(path));
}

QString Screens::pdfPageSource(const QString& path, int page) const {
    if (path.isEmpty()) return {};
    return QStringLiteral("image://") + pdfPageProviderName + QLatin1Char('/') + QString::number(page) +
           QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(path));
}

QUrl Screens::fileUrl(const QString& path) const { return QUrl::fromLocalFile(path); }

void Screens::revealInFileManager(const QString& path) const {
    if (!path.isEmpty()) filefacts::revealInFileManager(path);
}

// The namespace is needed: inside the class the bare name means this method, which would call
// itself without end.
void Screens::openFullDiskAccessSettings() const { sparvel::openFullDiskAccessSettings(); }

void Screens::openExternally(const QString& path) const {
    if (!path.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace sparvel
