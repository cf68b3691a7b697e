/*
 * Exercises the removal of selected items against real files in a fixture home. Candidates are
 * turned into items and groups and written into a model as if a scan had ended; a test then
 * selects ids, runs the removal and waits for its callback. What is checked afterwards is the
 * disk, the Trash folder, the items and groups left, the selection and the notice. The item's id
 * links these steps: the plain path for most file items, the path with "dup:" in front for a copy
 * in a duplicate set. The last test runs the removal steps without a model.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <filesystem>
#include <fstream>

#include "ByteCount.h"
#include "ItemBuilder.h"
#include "ModelFixture.h"
#include "ReviewModel.h"
#include "RemovalRun.h"
#include "ReviewModelTesting.h"

using namespace sparvel;
using namespace sparvel::testing;

namespace {

constexpr int64_t copySize = 1'000'000;

// Publishes `files` the way a finished scan does.
void publish(ReviewModel& model, const std::vector<Candidate>& files, const std::string& home) {
    // The groups go in before the items, the same order in which a real scan announces them. The
    // phase is set last, so the model says done only once its lists are complete.
    ItemBuilder::Results built = ItemBuilder::buildResults(files, std::nullopt, home);
    ReviewModelTesting::setGroupsByKind(model, std::move(built.groups));
    model.apply(std::move(built.items));
    ReviewModelTesting::setScannedHome(model, home);
    ReviewModelTesting::setPhase(model, ReviewModel::Phase::done);
}

// Runs the removal and waits for it to end.
void removeAndWait(ReviewModel& model) {
    // The callback writes to this local by reference, so the function has to wait for it before
    // returning. It returns void because ASSERT_TRUE leaves the enclosing function with a plain
    // return.
    bool finished = false;
    // The callback is expected even when the removal is refused; the test of refusals relies on
    // that, since the wait would otherwise time out.
    model.removeSelection([&finished] { finished = true; });
    ASSERT_TRUE(waitFor([&] { return finished; }));
}

Selection selectionOf(std::initializer_list<std::string> ids) {
    return Selection(ids.begin(), ids.end());
}

// Sorted, so that comparisons do not depend on the order in which the model lists its items.
std::vector<std::string> idsOf(const ReviewItemList& items) {
    std::vector<std::string> result;
    for (const ItemRef& item : items) result.push_back(item->id);
    std::sort(result.begin(), result.end());
    return result;
}

// A missing folder counts as empty. Without that check directory_iterator would throw, for
// instance when nothing has been moved to the Trash yet.
size_t countEntries(const std::string& folder) {
    size_t count = 0;
    if (!pathExists(folder)) return 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

// Three identical copies, oldest to newest: a, b, c.
struct CopySet {
    FixtureHome home;
    std::string a, b, c;
    std::vector<Candidate> files;

    CopySet() {
        a = home.writeFile("Documents/a.bin", copySize, 7);
        b = home.writeFile("Documents/b.bin", copySize, 7);
        c = home.writeFile("Documents/c.bin", copySize, 7);
        // A larger age means an older file, so c with 10 is the newest copy and the one a removal
        // has to leave.
        home.setAge("Documents/a.bin", 30);
        home.setAge("Documents/b.bin", 20);
        home.setAge("Documents/c.bin", 10);
        // The shared digest text is what puts the three candidates into one duplicate group; it is
        // a fixed word, not computed from the files.
        for (const std::string& path : {a, b, c}) files.push_back(candidateFor(path, Category::duplicates, "digest"));
    }
};

}  // namespace

TEST(RemovalTest, NewestCopyOfAFullySelectedSetStays) {
    // Selecting every copy or all but the newest removes the same two copies.
    for (bool selectNewestToo : {true, false}) {
        // Built anew in each round, because the round before has removed two of the files.
        CopySet set;
        ReviewModel model;
        publish(model, set.files, set.home.home());
        Selection selection = selectionOf({"dup:" + set.a, "dup:" + set.b});
        if (selectNewestToo) selection.insert("dup:" + set.c);
        model.setSelection(selection);
        // Read before the removal, as the item is gone from the model afterwards. The notice must
        // name twice this amount in both rounds: a and b go, c stays.
        int64_t oneCopy = model.itemsByID().at("dup:" + set.a).bytes;

        removeAndWait(model);

        EXPECT_FALSE(pathExists(set.a));
        EXPECT_FALSE(pathExists(set.b));
        EXPECT_TRUE(pathExists(set.c));
        EXPECT_EQ(countEntries(set.home.trashFiles()), 2u);
        // The set fell to one copy, so the group and its last copy leave the model.
        EXPECT_TRUE(model.items().empty());
        // The kind's entry itself has to go from the map; an entry with an empty list of groups
        // would fail here.
        EXPECT_TRUE(model.groupsByKind().empty());
        // In the round that selected c as well, its id must leave the selection although its file
        // was kept, because its item is no longer in the model.
        EXPECT_TRUE(model.selection().empty());
        EXPECT_EQ(model.notice(),
                  "Moved " + formatByteCount(2 * oneCopy) + " to the Trash. Empty the Trash to get the space back.");
        EXPECT_TRUE(model.trashHasCleanup());
        EXPECT_FALSE(model.busy());
    }
}

TEST(RemovalTest, OnePathUnderTwoKindsGoesOnceAndLeavesBoth) {
    CopySet set;
    ReviewModel model;
    std::vector<Candidate> files = set.files;
    // Without a digest the candidate becomes a separate item whose id is the plain path, so the
    // file of a is now listed twice: as a large file and as a copy.
    files.push_back(candidateFor(set.a, Category::large));
    publish(model, files, set.home.home());
    model.setSelection(selectionOf({set.a, "dup:" + set.a}));
    // The notice must name this amount once. Two items are selected, but they share one path and
    // free its space a single time.
    int64_t bytes = model.itemsByID().at(set.a).bytes;

    removeAndWait(model);

    EXPECT_FALSE(pathExists(set.a));
    EXPECT_EQ(countEntries(set.home.trashFiles()), 1u);
    EXPECT_EQ(idsOf(model.items()), (std::vector<std::string>{"dup:" + set.b, "dup:" + set.c}));
    ASSERT_EQ(model.groupsByKind().at(ItemKind::duplicates).size(), 1u);
    const ItemGroup& group = model.groupsByKind().at(ItemKind::duplicates)[0];
    EXPECT_EQ(group.items.size(), 2u);
    EXPECT_EQ(group.bytes, group.items[1]->bytes);  // one of two copies is always kept
    EXPECT_EQ(model.notice(),
              "Moved " + formatByteCount(bytes) + " to the Trash. Empty the Trash to get the space back.");
}

TEST(RemovalTest, CopyThatLosesItsPartnersDisappears) {
    CopySet set;
    ReviewModel model;
    // A set of two, a and c, plus a second entry for a under another kind.
    std::vector<Candidate> files = {set.files[0], set.files[2], candidateFor(set.a, Category::large)};
    publish(model, files, set.home.home());
    // Removal works by path: taking the large entry also takes the copy entry of a. That leaves c
    // alone in its set, so it is dropped from the model while its file stays on disk.
    model.setSelection(selectionOf({set.a}));  // only the large entry of the older copy

    removeAndWait(model);

    EXPECT_TRUE(model.items().empty());
    EXPECT_TRUE(model.groupsByKind().empty());
    EXPECT_TRUE(pathExists(set.c));
}

TEST(RemovalTest, ChangedFilesAreSkippedAndStaySelected) {
    struct Case {
        int changed;
        int untouched;
        // Set where the notice starts with a byte count; then only the end of the text is
        // compared.
        bool endsWithSuffixOnly;
        std::string text;
    };
    std::vector<Case> cases = {
        {1, 0, false, "Nothing was removed. 1 changed or inaccessible item was skipped."},
        {2, 0, false, "Nothing was removed. 2 changed or inaccessible items were skipped."},
        {1, 1, true,
         " to the Trash. Empty the Trash to get the space back. 1 changed or inaccessible item was skipped."},
    };
    for (const Case& c : cases) {
        FixtureHome home;
        std::vector<Candidate> files;
        Selection changedIDs;
        // The first files are the ones to be changed. With one changed and one untouched, f0 is
        // rewritten later and f1 is removed.
        for (int i = 0; i < c.changed + c.untouched; ++i) {
            std::string name = "Downloads/f" + std::to_string(i) + ".zip";
            std::string path = home.writeFile(name, 8192, i);
            files.push_back(candidateFor(path, Category::installers));
            // An installer's id is its path, so this set serves both as the ids expected to stay
            // selected and as the list of files to rewrite.
            if (i < c.changed) changedIDs.insert(path);
        }
        ReviewModel model;
        publish(model, files, home.home());
        model.setSelected(model.items(), true);
        // Rewriting a file after the scan changes its stamp, so it must not be removed.
        for (const std::string& path : changedIDs) std::ofstream(path, std::ios::app) << "changed";

        removeAndWait(model);

        ASSERT_TRUE(model.notice());
        if (c.endsWithSuffixOnly)
            EXPECT_TRUE(model.notice()->ends_with(c.text)) << *model.notice();
        else
            EXPECT_EQ(*model.notice(), c.text);
        // Skipped items keep their place in the selection, while ids of removed ones are dropped.
        EXPECT_EQ(model.selection(), changedIDs);
        EXPECT_EQ(model.items().size(), changedIDs.size());
        for (const std::string& path : changedIDs) EXPECT_TRUE(pathExists(path));
    }
}

TEST(RemovalTest, ItemsInsideTheTrashAreDeletedForGood) {
    for (bool hadCleanup : {false, true}) {
        FixtureHome home;
        std::string inTrash = home.writeFile(".local/share/Trash/files/old.bin", 8192, 3);
        ReviewModel model;
        publish(model, {candidateFor(inTrash, Category::trash)}, home.home());
        // Both starting values are tried to show that deleting from the Trash neither sets nor
        // clears the flag; only its earlier value may come out.
        ReviewModelTesting::setTrashHasCleanup(model, hadCleanup);
        model.setSelected(model.items(), true);
        int64_t bytes = model.items().front()->bytes;

        removeAndWait(model);

        EXPECT_FALSE(pathExists(inTrash));
        EXPECT_TRUE(model.items().empty());
        EXPECT_EQ(model.notice(), "Freed up " + formatByteCount(bytes) + ".");
        EXPECT_EQ(model.trashHasCleanup(), hadCleanup);
    }
}

TEST(RemovalTest, DemoItemsAndCacheGroupsAreRebuilt) {
    FixtureHome home;
    // This path counts from the root of the tree and so begins with "home/", while writeFile
    // counts from the home folder.
    std::string folder = home.tree().makeDir("home/Library/Caches/com.example.app");
    std::string first = home.writeFile("Library/Caches/com.example.app/one", 8192, 1);
    std::string second = home.writeFile("Library/Caches/com.example.app/two", 4096, 2);
    ReviewModel model;
    // The common folder passed last is what gathers the two files into one cache group.
    std::vector<Candidate> files = {candidateFor(first, Category::caches, std::nullopt, folder),
                                    candidateFor(second, Category::caches, std::nullopt, folder)};
    publish(model, files, home.home());
    // apply takes the whole list, so the demo item is added to a copy of the present items.
    ReviewItemList items = model.items();
    items.push_back(share(demoItem("demo", ItemKind::videos, 5000)));
    model.apply(items);
    model.setSelection(selectionOf({first, "demo"}));

    removeAndWait(model);

    // Unlike a set of duplicates, a cache group lives on with a single item, and its bytes are
    // then that item's full size.
    ASSERT_EQ(model.groupsByKind().at(ItemKind::caches).size(), 1u);
    const ItemGroup& group = model.groupsByKind().at(ItemKind::caches)[0];
    ASSERT_EQ(group.items.size(), 1u);
    EXPECT_EQ(group.items[0]->id, second);
    EXPECT_EQ(group.bytes, group.items[0]->bytes);
    EXPECT_EQ(idsOf(model.items()), (std::vector<std::string>{second}));
    // One selected item is a real file and one has nothing on disk; a single moved file is enough
    // for the "Moved" wording.
    EXPECT_TRUE(model.notice()->starts_with("Moved "));
}

TEST(RemovalTest, RefusedWhileBusyScanningOrEmpty) {
    FixtureHome home;
    std::string path = home.writeFile("Downloads/a.zip", 8192, 1);
    ReviewModel model;
    publish(model, {candidateFor(path, Category::installers)}, home.home());

    // The spies start after publishing, so they count only what happens during the three refused
    // attempts.
    QSignalSpy busy(&model, &ReviewModel::busyChanged);
    QSignalSpy notice(&model, &ReviewModel::noticeChanged);
    removeAndWait(model);  // nothing selected
    model.setSelected(model.items(), true);
    ReviewModelTesting::setBusy(model, true);
    removeAndWait(model);
    // Cleared before the phase is changed, so that the third attempt can be refused for the scan
    // alone.
    ReviewModelTesting::setBusy(model, false);
    ReviewModelTesting::setPhase(model, ReviewModel::Phase::scanning);
    removeAndWait(model);

    EXPECT_TRUE(pathExists(path));
    EXPECT_EQ(busy.count(), 2);  // only the two writes above
    EXPECT_EQ(notice.count(), 0);
    EXPECT_EQ(model.items().size(), 1u);
}

TEST(RemovalTest, DemoAndPhotoItemsTouchNoDisk) {
    ReviewItem photo = demoItem("photo-1", ItemKind::screenshots, 3000);
    // Replacing the demo source makes this an item that the removal has no step for.
    photo.source = PhotoSource{"local-1"};
    struct Case {
        const char* name;
        std::vector<ReviewItem> items;
        std::string notice;
        size_t left;
    };
    // 5000 bytes read as 5 KB, so the units are decimal. The sign for "about" appears for the
    // video, whose size is an estimate, and not for the log.
    std::vector<Case> cases = {
        {"an estimated demo item", {demoItem("demo-video", ItemKind::videos, 5000)}, "Freed up \u2248 5 KB.", 0},
        {"a plain demo item", {demoItem("demo-log", ItemKind::logs, 5000)}, "Freed up 5 KB.", 0},
        {"a photo takes part in no step", {photo}, "Nothing was removed.", 1},
    };
    for (const Case& c : cases) {
        ReviewModel model;
        model.apply(c.items);
        // The photo is really selected: an empty selection would be refused without any notice,
        // whereas this case expects "Nothing was removed."
        model.setSelected(model.items(), true);
        removeAndWait(model);
        EXPECT_EQ(model.notice(), c.notice) << c.name;
        EXPECT_EQ(model.items().size(), c.left) << c.name;
        EXPECT_FALSE(model.trashHasCleanup()) << c.name;
    }
}

// The removal's steps on their own: a file moved to the Trash, a file
// changed since its scan skipped, each reported with its id.
TEST(RemovalTest, TheStepsAloneReportWhatWentAndWhatWasSkipped) {
    FixtureHome home;
    const std::string kept = home.writeFile("Downloads/Setup.dmg", 4096, 1);
    const std::string changed = home.writeFile("Downloads/Other.dmg", 4096, 2);
    ItemList items;
    for (const std::string& path : {kept, changed})
        items.push_back(share(ItemBuilder::buildItem(candidateFor(path, Category::installers), std::nullopt, home.home())));
    home.writeFile("Downloads/Other.dmg", 8192, 3);  // written again after the scan

    QObject receiver;
    auto mailbox = std::make_shared<Mailbox>(&receiver);
    // Stays empty until the callback delivers the result, which is what the wait looks for.
    std::optional<RemovalRun::Removed> removed;
    RemovalRun::start(RemovalPlan::of(items, {}), home.home(), mailbox,
                      [&removed](const RemovalPlan&, RemovalRun::Removed value) { removed = std::move(value); });
    ASSERT_TRUE(waitFor([&] { return removed.has_value(); }));
    // Only the id of the moved file is reported; the changed one shows up just in the skipped
    // count.
    EXPECT_EQ(removed->ids, std::unordered_set<std::string>{kept});
    EXPECT_EQ(removed->skipped, 1);
    EXPECT_FALSE(pathExists(kept));
    EXPECT_TRUE(pathExists(home.trashFiles() + "/Setup.dmg"));
    EXPECT_TRUE(pathExists(changed));
    mailbox->close();
}
