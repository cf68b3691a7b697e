/*
 * Pins the wording of the texts shown around a scan: the Trash alert, the message on places that
 * could not be read, the done subtitle, item counts and tile labels. Strings are mostly compared
 * whole, so a changed word, separator or apostrophe fails here. Two locale settings that outlast a
 * call steer the results, Qt's default locale and the one given to showSizesInLocale; the fixture
 * resets only the first before each test.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "ByteCount.h"
#include "ShellText.h"

namespace sparvel::shelltext {
namespace {

class ShellTextTest : public ::testing::Test {
protected:
    // The default locale belongs to the whole process, so it is set again before each test; a
    // German default left by one test does not reach the next.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

TEST_F(ShellTextTest, TrashAlertCountsWithTheLocaleAndTheRightWord) {
    EXPECT_EQ(trashAlertMessage(1),
              "All 1 item in the Trash will be deleted for good, including anything you put there yourself. "
              "This can’t be undone.");
    EXPECT_EQ(trashAlertMessage(1234),
              "All 1,234 items in the Trash will be deleted for good, including anything you put there "
              "yourself. This can’t be undone.");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(trashAlertMessage(1234).startsWith("All 1.234 items"));
}

TEST_F(ShellTextTest, UnreadPlacesSentencesInOrderWithPlainCounts) {
    struct Case {
        UnreadPlaces places;
        QString message;
    };
    // Fields left out keep their defaults. Designated initializers must follow the order in which
    // UnreadPlaces declares its members. Counts go in without grouping or a singular form, so
    // 12345 stays "12345", and the last case fixes the order of the sentences: Trash, blocked
    // items, slow folders, skipped folders, then the closing one.
    const Case cases[] = {
        {{.inaccessible = 1},
         "1 items were blocked by privacy settings or permissions. They aren’t included in the totals."},
        {{.skippedRoots = 2},
         "2 standard folders were skipped because they point somewhere else (a symlink). They aren’t included in "
         "the totals."},
        {{.stalled = true, .timedOutFolders = 3},
         "Several folders stopped responding, so the scan ended early and 3 folders weren’t listed. They aren’t "
         "included in the totals."},
        {{.timedOutFolders = 1}, "1 folders took too long to list. They aren’t included in the totals."},
        {{.inaccessible = 12345}, "12345 items were blocked by privacy settings or permissions. They aren’t "
                                  "included in the totals."},
        {{.trashBlocked = true, .inaccessible = 2, .timedOutFolders = 4, .skippedRoots = 1},
         "The Trash needs Full Disk Access to be included. 2 items were blocked by privacy settings or "
         "permissions. 4 folders took too long to list. 1 standard folders were skipped because they point "
         "somewhere else (a symlink). They aren’t included in the totals."},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(hasUnreadPlaces(c.places));
        EXPECT_EQ(unreadPlacesMessage(c.places), c.message);
    }
    // Denied paths alone, or a stall flag without timed-out folders, show no card.
    EXPECT_FALSE(hasUnreadPlaces({}));
    EXPECT_FALSE(hasUnreadPlaces({.stalled = true}));
}

TEST_F(ShellTextTest, DoneSubtitleCountsItemsAndSecondsOnly) {
    // A half lands on the even digit: 0.25 gives 0.2 here and 0.35 gives 0.4 below, so rounding
    // halves up would break this line.
    EXPECT_EQ(doneSubtitle("Your Mac", 1, 0.25), "Your Mac · 1 items · 0.2 sec");
    // Long scans stay in seconds with one decimal, and the item count is grouped.
    EXPECT_EQ(doneSubtitle("Projects", 1234, 120.04), "Projects · 1,234 items · 120.0 sec");
    EXPECT_EQ(elapsedText(0.35), "0.4 sec");
    EXPECT_EQ(elapsedText(2.0), "2.0 sec");
}

TEST_F(ShellTextTest, ItemCountsAndTileLabels) {
    EXPECT_EQ(itemCount(1), "1 item");
    EXPECT_EQ(itemCount(0), "0 items");
    EXPECT_EQ(itemCount(1234), "1,234 items");
    // Unlike itemCount, the tile label leaves its count ungrouped: 1234, not 1,234. Sizes use
    // decimal units, so 1500000 bytes read 1.5 MB.
    EXPECT_EQ(kindTileLabel("Old Logs", 1500000, 1234), "Old Logs, 1.5 MB, 1234 items");
    EXPECT_EQ(kindTileLabel("Trash", 1, 1), "Trash, 1 byte, 1 items");
}

TEST_F(ShellTextTest, SizesTakeTheLocalesDecimalSeparator) {
    showSizesInLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(kindTileLabel("Old Logs", 1'500'000, 2), "Old Logs, 1,5 MB, 2 items");
    EXPECT_EQ(QString::fromStdString(formatByteCount(1'234'567'890)), "1,23 GB");
    EXPECT_EQ(QString::fromStdString(formatByteCount(3'000'000)), "3 MB");
    // SetUp does not touch this setting, so it is put back here; the EXPECT checks above do not
    // end the test when they fail, so this still runs.
    showSizesInLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(kindTileLabel("Old Logs", 1'500'000, 2), "Old Logs, 1.5 MB, 2 items");
}

}  // namespace
}  // namespace sparvel::shelltext
