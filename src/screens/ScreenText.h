#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "ItemKind.h"

// The sentences and short labels the result lists and sheets build from counts, dates and paths.
// Plain functions of their inputs; "plain digits" means no grouping separators, "formatted" the
// current locale's integer format.
namespace sparvel::screentext {

// "1 file" / "N files" (N formatted) for duplicates without a group, otherwise "item"/"items".
QString countLine(ItemKind kind, int64_t count, bool hasGroup);

// The description under a group header's title, by the group's kind.
QString groupDescription(ItemKind kind);

// The second line of a group row. `oldest`/`newest` are the earliest and latest item dates;
// `distinctFolders` the number of distinct `detail` strings.
QString groupSubtitle(ItemKind kind, int64_t count, const QDateTime& oldest, const QDateTime& newest,
                      int64_t distinctFolders);

// The compare sheet's footer for n selected of c cards.
QString compareFooter(int64_t selected, int64_t count);

// The review sheet's warning about sets whose every copy is selected; empty for none.
QString fullySelectedWarning(const QStringList& setNames);

// What happens to the selected files, with n permanent items (simulators among them or not).
QString removalNote(int64_t permanentItems, bool simulatorsAmongThem);

// "and N smaller item(s)" of the review sheet's overflow row (N formatted).
QString overflowText(int64_t rest);

// The title of the skipped sheet's section of unreadable paths.
QString blockedTitle(int64_t listed, int64_t inaccessible);

// A date in the abbreviated style without a time ("Dec 17, 2026" in English).
QString abbreviatedDate(const QDateTime& date);
// The abbreviated date and the shortened time ("Dec 17, 2026 at 10:40 PM" in English).
QString abbreviatedDateTime(const QDateTime& date);

// A count in the current locale's integer format.
QString formattedCount(int64_t count);

}  // namespace sparvel::screentext
