/*
 * Builds the sentences and labels the views show, from plain numbers and without touching any
 * view. Counts pass through localeCount where digits are grouped by locale, and through
 * QString::number where they stay plain. Sizes come from formatByteCount, whose decimal separator
 * is shared state that showSizesInLocale sets, so that call belongs before the first size is
 * shown.
 */
#include "ShellText.h"

#include <QLocale>
#include <cfenv>
#include <cmath>

#include "ByteCount.h"

namespace sparvel::shelltext {

QString localeCount(int64_t count) { return QLocale().toString(static_cast<qlonglong>(count)); }

QString itemCount(int64_t count) {
    // Only exactly 1 takes the singular; 0 reads "0 items".
    return localeCount(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

QString trashAlertMessage(int64_t count) {
    return QStringLiteral("All ") + itemCount(count) +
           QStringLiteral(" in the Trash will be deleted for good, including anything you put there yourself. "
                          "This can’t be undone.");
}

// Rounds before formatting, so that toString only prints a digit already chosen: 3.25 gives 32.5,
// then 32 and "3.2 sec", while 3.75 gives 37.5, then 38 and "3.8 sec".
QString elapsedText(double seconds) {
    // nearbyint rounds half to even in the default rounding mode.
    const double tenths = std::nearbyint(seconds * 10.0) / 10.0;
    return QLocale().toString(tenths, 'f', 1) + QStringLiteral(" sec");
}

QString doneSubtitle(const QString& scopeTitle, int64_t itemCount, double elapsedSeconds) {
    return scopeTitle + QStringLiteral(" · ") + localeCount(itemCount) + QStringLiteral(" items · ") +
           elapsedText(elapsedSeconds);
}

bool hasUnreadPlaces(const UnreadPlaces& places) {
    return places.inaccessible >= 1 || places.timedOutFolders > 0 || places.skippedRoots > 0 || places.trashBlocked;
}

// The sentences keep a fixed order and are joined by single spaces. The closing one is added even
// when nothing else was, so ask hasUnreadPlaces first.
QString unreadPlacesMessage(const UnreadPlaces& places) {
    QStringList sentences;
    if (places.trashBlocked) sentences << QStringLiteral("The Trash needs Full Disk Access to be included.");
    if (places.inaccessible > 0)
        sentences << QString::number(places.inaccessible) +
                         QStringLiteral(" items were blocked by privacy settings or permissions.");
    // A stall takes the place of the "took too long" sentence, so the same folders are not
    // reported twice.
    if (places.stalled)
        sentences << QStringLiteral("Several folders stopped responding, so the scan ended early and ") +
                         QString::number(places.timedOutFolders) + QStringLiteral(" folders weren’t listed.");
    else if (places.timedOutFolders > 0)
        sentences << QString::number(places.timedOutFolders) + QStringLiteral(" folders took too long to list.");
    if (places.skippedRoots > 0)
        sentences << QString::number(places.skippedRoots) +
                         QStringLiteral(" standard folders were skipped because they point somewhere else (a symlink).");
    sentences << QStringLiteral("They aren’t included in the totals.");
    return sentences.join(QLatin1Char(' '));
}

void showSizesInLocale(const QLocale& locale) { setByteCountDecimalSeparator(locale.decimalPoint().toStdString()); }

QString kindTileLabel(const QString& title, int64_t bytes, int64_t count) {
    return title + QStringLiteral(", ") + QString::fromStdString(formatByteCount(bytes)) + QStringLiteral(", ") +
           QString::number(count) + QStringLiteral(" items");
}

}  // namespace sparvel::shelltext
