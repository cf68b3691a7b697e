// The sentences the lists and sheets build: counts with their words, subtitles, footers, warnings.
#include <gtest/gtest.h>

#include <QLocale>

#include "ScreenText.h"

namespace sparvel::screentext {
namespace {

// Pins the default locale before each test, because the expected sentences contain English month
// names and comma separators that would otherwise follow the settings of the machine.
class ScreenTextTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

TEST_F(ScreenTextTest, CountLineUsesFilesOnlyForDuplicatesWithoutAGroup) {
    // The word is "file" just for duplicates without a group; the same kind with a group says
    // "item". Only a count of 1 is singular, so 0 reads "0 files".
    struct Case {
        ItemKind kind;
        int64_t count;
        bool hasGroup;
        const char* expected;
    } cases[] = {
        {ItemKind::duplicates, 1, false, "· 1 file"},   {ItemKind::duplicates, 2, false, "· 2 files"},
        {ItemKind::duplicates, 0, false, "· 0 files"},  {ItemKind::duplicates, 1, true, "· 1 item"},
        {ItemKind::caches, 0, false, "· 0 items"},      {ItemKind::caches, 1, false, "· 1 item"},
        {ItemKind::large, 1234, false, "· 1,234 items"}, {ItemKind::versions, 2, true, "· 2 items"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countLine(c.kind, c.count, c.hasGroup).toStdString(), c.expected) << c.count;
}

TEST_F(ScreenTextTest, GroupSubtitlesByKind) {
    QDateTime oldest(QDate(2025, 3, 4), QTime(10, 0));
    QDateTime newest(QDate(2026, 11, 20), QTime(9, 0));
    // Versions show their date range and leave out the folder count, while duplicates do the
    // reverse: they ignore both dates and tell whether the copies share a folder.
    EXPECT_EQ(groupSubtitle(ItemKind::versions, 3, oldest, newest, 1).toStdString(),
              "3 versions · Mar 4, 2025 – Nov 20, 2026");
    EXPECT_EQ(groupSubtitle(ItemKind::duplicates, 3, oldest, newest, 2).toStdString(),
              "3 identical copies · in 2 folders");
    EXPECT_EQ(groupSubtitle(ItemKind::duplicates, 3, oldest, newest, 1).toStdString(),
              "3 identical copies · same folder");
    // The count of copies is written without a separator (1200), unlike the plain file count below
    // (1,000).
    EXPECT_EQ(groupSubtitle(ItemKind::duplicates, 1200, oldest, newest, 1).toStdString(),
              "1200 identical copies · same folder");
    // Kinds that are neither versions nor duplicates get the bare count, whatever dates and
    // folders are passed.
    EXPECT_EQ(groupSubtitle(ItemKind::caches, 1, oldest, newest, 1).toStdString(), "1 file");
    EXPECT_EQ(groupSubtitle(ItemKind::leftovers, 1000, oldest, newest, 1).toStdString(), "1,000 files");
}

TEST_F(ScreenTextTest, GroupDescriptions) {
    EXPECT_EQ(groupDescription(ItemKind::leftovers).toStdString(), "Files from an app that is no longer installed.");
    EXPECT_EQ(groupDescription(ItemKind::caches).toStdString(),
              "Cache files for this app. Most are rebuilt automatically.");
    // Large items have no text of their own and share the one for caches.
    EXPECT_EQ(groupDescription(ItemKind::large), groupDescription(ItemKind::caches));
}

TEST_F(ScreenTextTest, CompareFooterHintOrCount) {
    // With nothing selected the footer explains the controls; from the first selected card on it
    // gives the count instead.
    EXPECT_EQ(compareFooter(0, 5).toStdString(),
              "Tap a card to select it. Space or Preview opens Quick Look; use the arrow keys to flip between files.");
    EXPECT_EQ(compareFooter(2, 5).toStdString(),
              "2 of 5 selected. Review and remove them from the bar at the bottom of the window.");
    // The first 17 characters reach just past both numbers, which is enough to show that they
    // carry no thousands separator.
    EXPECT_EQ(compareFooter(1500, 2000).toStdString().substr(0, 17), "1500 of 2000 sele");
}

TEST_F(ScreenTextTest, WarningQuotesOneSetAndCountsSeveral) {
    // An empty list gives an empty string, so there is no warning to show.
    EXPECT_TRUE(fullySelectedWarning({}).isEmpty());
    // A single set is quoted by name; from two on the names give way to their number.
    EXPECT_EQ(fullySelectedWarning({"Report.pdf"}).toStdString(),
              "Every copy of \u201CReport.pdf\u201D is selected. The newest copy of each will be kept.");
    EXPECT_EQ(fullySelectedWarning({"a", "b"}).toStdString(),
              "Every copy of 2 sets of duplicates or versions is selected. The newest copy of each will be kept.");
}

TEST_F(ScreenTextTest, RemovalNoteNamesPermanentItems) {
    // This text ends each note below. With a count of 0 it stands alone, and a higher count puts a
    // sentence about permanent deletion in front of it.
    const std::string trash =
        "Files move to the Trash, where you can put them back until it\u2019s emptied. Each file is checked again "
        "first; anything that changed since the scan is skipped. Removing synced files can affect your other devices.";
    EXPECT_EQ(removalNote(0, false).toStdString(), trash);
    EXPECT_EQ(removalNote(1, false).toStdString(),
              "1 item is deleted permanently and can\u2019t be recovered: they\u2019re already in the Trash. " + trash);
    // The second argument adds old simulators to the reason; the count of 3 covers them and the
    // items already in the Trash together.
    EXPECT_EQ(removalNote(3, true).toStdString(),
              "3 items are deleted permanently and can\u2019t be recovered: items already in the Trash, and old "
              "simulators (removed with Xcode\u2019s simctl). " +
                  trash);
}

TEST_F(ScreenTextTest, OverflowAndBlockedTitles) {
    EXPECT_EQ(overflowText(1).toStdString(), "and 1 smaller item");
    EXPECT_EQ(overflowText(1234).toStdString(), "and 1,234 smaller items");
    // The title names the cut only when fewer entries are shown than exist: 500 of 812 does, 3 of
    // 3 does not. These numbers have no separator, unlike those of overflowText.
    EXPECT_EQ(blockedTitle(500, 812).toStdString(), "Blocked by permissions (first 500 of 812)");
    EXPECT_EQ(blockedTitle(1500, 2000).toStdString(), "Blocked by permissions (first 1500 of 2000)");
    EXPECT_EQ(blockedTitle(3, 3).toStdString(), "Blocked by permissions");
}

TEST_F(ScreenTextTest, DatesInTheAbbreviatedStyle) {
    QDateTime date(QDate(2026, 12, 17), QTime(22, 40));
    EXPECT_EQ(abbreviatedDate(date).toStdString(), "Dec 17, 2026");
    // Only the 16 characters up to and including "at " are compared; the form of the time after
    // them is left open.
    EXPECT_EQ(abbreviatedDateTime(date).toStdString().substr(0, 16), "Dec 17, 2026 at ");
}

}  // namespace
}  // namespace sparvel::screentext
