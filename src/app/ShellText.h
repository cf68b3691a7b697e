#pragma once
#include <QString>
#include <cstdint>

class QLocale;

namespace sparvel::shelltext {

// A count beside a word, in the current locale's integer format ("1,234" in US English).
QString localeCount(int64_t count);

// "1 item" or "N items", the count in the current locale's format.
QString itemCount(int64_t count);

// The message of the Trash confirmation for `count` items.
QString trashAlertMessage(int64_t count);

// Seconds only, one fraction digit rounded half to even, abbreviated unit: "3.2 sec".
QString elapsedText(double seconds);

// The home screen's subtitle after a scan: "Your Mac · 12 items · 3.2 sec" (the word is always "items").
QString doneSubtitle(const QString& scopeTitle, int64_t itemCount, double elapsedSeconds);

// What the last scan could not read, sentence by sentence; counts in plain digits.
struct UnreadPlaces {
    bool trashBlocked = false;
    int64_t inaccessible = 0;
    bool stalled = false;
    int64_t timedOutFolders = 0;
    int64_t skippedRoots = 0;
};
bool hasUnreadPlaces(const UnreadPlaces& places);
QString unreadPlacesMessage(const UnreadPlaces& places);

// Every size shown from now on takes `locale`'s decimal separator ("1,5 MB" in German); the
// application passes the locale its counts and dates follow, once at start.
void showSizesInLocale(const QLocale& locale);

// A found kind tile as a screen reader says it: "App Caches, 1.2 MB, 1234 items".
QString kindTileLabel(const QString& title, int64_t bytes, int64_t count);

}  // namespace sparvel::shelltext
