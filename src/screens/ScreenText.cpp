/*
 * Turns counts, item kinds and dates into the labels and sentences of the screens. The wording is
 * fixed English, while date formats and grouped digits follow the default QLocale, asked anew on
 * each call. The functions keep no state; they share the small number and date helpers and
 * otherwise stand alone.
 */
#include "ScreenText.h"

#include <QLocale>

namespace sparvel::screentext {

namespace {

// Digits without group separators: 1234 stays "1234", where `formattedCount` gives "1,234" in a US
// English locale.
QString plain(int64_t n) { return QString::number(n); }

// The locale's long date without its weekday and with short month names: the abbreviated style.
QString abbreviatedDateFormat() {
    QString format = QLocale().dateFormat(QLocale::LongFormat);
    // The longer patterns must go first. "dddd, MMMM d, yyyy" becomes "MMMM d, yyyy" here and "MMM
    // d, yyyy" below; removing the bare "dddd" first would leave the comma at the front.
    for (const char* weekday : {"dddd, ", "dddd ", "dddd"})
        format.remove(QLatin1String(weekday));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // A weekday at the end of the format leaves a space behind, which is trimmed here.
    return format.trimmed();
}

}  // namespace

QString formattedCount(int64_t count) { return QLocale().toString(static_cast<qlonglong>(count)); }

QString countLine(ItemKind kind, int64_t count, bool hasGroup) {
    // Only duplicates without a group are called files: 1 gives "· 1 file", while any other case
    // gives "· 1 item".
    bool files = kind == ItemKind::duplicates && !hasGroup;
    QString word = files ? (count == 1 ? QStringLiteral("file") : QStringLiteral("files"))
                         : (count == 1 ? QStringLiteral("item") : QStringLiteral("items"));
    return QStringLiteral("· ") + formattedCount(count) + QLatin1Char(' ') + word;
}

QString groupDescription(ItemKind kind) {
    switch (kind) {
    case ItemKind::duplicates:
        return QStringLiteral("These files have exactly the same content. Keep one and remove the rest.");
    case ItemKind::versions:
        return QStringLiteral(
            "Files with the same name saved at different times. Compare them to choose which to keep.");
    case ItemKind::leftovers:
        return QStringLiteral("Files from an app that is no longer installed.");
    // Every kind not named above gets the cache wording, so a new kind needs its own case if that
    // does not fit.
    default:
        return QStringLiteral("Cache files for this app. Most are rebuilt automatically.");
    }
}

QString groupSubtitle(ItemKind kind, int64_t count, const QDateTime& oldest, const QDateTime& newest,
                      int64_t distinctFolders) {
    if (kind == ItemKind::versions)
        return plain(count) + QStringLiteral(" versions · ") + abbreviatedDate(oldest) + QStringLiteral(" – ") +
               abbreviatedDate(newest);
    // Three copies spread over two folders give "3 identical copies · in 2 folders".
    if (kind == ItemKind::duplicates)
        return plain(count) + QStringLiteral(" identical copies · ") +
               (distinctFolders == 1 ? QStringLiteral("same folder")
                                     : QStringLiteral("in ") + plain(distinctFolders) + QStringLiteral(" folders"));
    if (count == 1) return QStringLiteral("1 file");
    return formattedCount(count) + QStringLiteral(" files");
}

QString compareFooter(int64_t selected, int64_t count) {
    if (selected == 0)
        return QStringLiteral("Tap a card to select it. Space or Preview opens Quick Look; use the arrow keys to "
                              "flip between files.");
    return plain(selected) + QStringLiteral(" of ") + plain(count) +
           QStringLiteral(" selected. Review and remove them from the bar at the bottom of the window.");
}

QString fullySelectedWarning(const QStringList& setNames) {
    // Empty text means there is nothing to warn about.
    if (setNames.isEmpty()) return {};
    // A single set is named in quotes; two or more are only counted, which keeps the sentence
    // short.
    QString which = setNames.size() == 1
                        ? QStringLiteral("\u201C") + setNames.first() + QStringLiteral("\u201D")
                        : plain(setNames.size()) + QStringLiteral(" sets of duplicates or versions");
    return QStringLiteral("Every copy of ") + which +
           QStringLiteral(" is selected. The newest copy of each will be kept.");
}

QString removalNote(int64_t permanentItems, bool simulatorsAmongThem) {
    const QString trashText = QStringLiteral(
        "Files move to the Trash, where you can put them back until it\u2019s emptied. Each file is checked again "
        "first; anything that changed since the scan is skipped. Removing synced files can affect your other "
        "devices.");
    if (permanentItems == 0) return trashText;
    // The permanent part comes before the Trash text. Both of its possible endings close with a
    // space, because `trashText` is joined on directly.
    return plain(permanentItems) + QLatin1Char(' ') +
           (permanentItems == 1 ? QStringLiteral("item is") : QStringLiteral("items are")) +
           QStringLiteral(" deleted permanently and can\u2019t be recovered: ") +
           (simulatorsAmongThem
                ? QStringLiteral("items already in the Trash, and old simulators (removed with Xcode\u2019s simctl). ")
                : QStringLiteral("they\u2019re already in the Trash. ")) +
           trashText;
}

QString overflowText(int64_t rest) {
    return QStringLiteral("and ") + formattedCount(rest) + QStringLiteral(" smaller ") +
           (rest == 1 ? QStringLiteral("item") : QStringLiteral("items"));
}

QString blockedTitle(int64_t listed, int64_t inaccessible) {
    // Numbers appear only when the list was cut: 50 listed of 120 gives "(first 50 of 120)", while
    // 50 of 50 gives the bare title.
    if (listed < inaccessible)
        return QStringLiteral("Blocked by permissions (first ") + plain(listed) + QStringLiteral(" of ") +
               plain(inaccessible) + QLatin1Char(')');
    return QStringLiteral("Blocked by permissions");
}

QString abbreviatedDate(const QDateTime& date) {
    // Converted to local time before the day is taken: 23:30 UTC on the 4th is the 5th at UTC+2.
    return QLocale().toString(date.toLocalTime().date(), abbreviatedDateFormat());
}

QString abbreviatedDateTime(const QDateTime& date) {
    QDateTime local = date.toLocalTime();
    // The locale's short time, without seconds where its format has them.
    QString timeFormat = QLocale().timeFormat(QLocale::ShortFormat);
    // "HH:mm:ss" becomes "HH:mm"; a format without ":ss" is left unchanged.
    timeFormat.remove(QStringLiteral(":ss"));
    return abbreviatedDate(local) + QStringLiteral(" at ") + QLocale().toString(local.time(), timeFormat);
}

}  // namespace sparvel::screentext
