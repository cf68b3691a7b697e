/*
 * Checks the state a ReviewModel keeps and derives, mostly with items made in memory. Tests write
 * groups, items or a selection and then read what follows from them: sort order, bytes by kind,
 * the selection summary, the clean-up set and the announcements. The shared Results set has small,
 * distinct sizes so that expected totals can be added up by hand. Two counters matter throughout:
 * the number of signals and the selection generation, which also moves on writes that announce
 * nothing. The last test uses a real folder tree and waits for links to be resolved.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ModelFixture.h"
#include "ReviewModel.h"
#include "ReviewModelTesting.h"

using namespace sparvel;
using sparvel::testing::demoItem;

namespace {

// A file item with a path (demo source with a URL), so paths can be shared between kinds.
ReviewItem pathItem(std::string id, std::string path, ItemKind kind, int64_t bytes, int date = 0) {
    // Id and path are given separately, so "dup:/h/c" and "/h/c" can be two items for the one path
    // /h/c.
    ReviewItem item = demoItem(std::move(id), kind, bytes, date);
    item.source = DemoSource{std::move(path)};
    return item;
}

ItemGroup groupOf(std::string id, ItemKind kind, std::vector<ReviewItem> items) {
    // The name is taken from the first item, and has to be read before the list is moved into the
    // group below.
    std::string name = items.empty() ? "" : items.front().title;
    return ItemGroup{std::move(id), kind, std::move(name), shareAll(std::move(items)), 0};
}

Selection ids(std::initializer_list<const char*> list) {
    Selection selection;
    for (const char* id : list) selection.insert(id);
    return selection;
}

// Keeps the order of the list, because several tests check the order itself.
std::vector<std::string> idsOf(const ReviewItemList& items) {
    std::vector<std::string> result;
    for (const ItemRef& item : items) result.push_back(item->id);
    return result;
}

// Three identical copies (newest "dup:/h/c"), the same newest file also as a large file,
// a log, a non-removable cache file, an old file and a versions pair.
struct Results {
    // A higher date is newer: 30 makes copyC the newest copy, and 6 makes version2 the newer of
    // the pair.
    ReviewItem copyA = pathItem("dup:/h/a", "/h/a", ItemKind::duplicates, 2'000'000, 10);
    ReviewItem copyB = pathItem("dup:/h/b", "/h/b", ItemKind::duplicates, 2'000'000, 20);
    ReviewItem copyC = pathItem("dup:/h/c", "/h/c", ItemKind::duplicates, 2'000'000, 30);
    ReviewItem largeC = pathItem("/h/c", "/h/c", ItemKind::large, 2'000'000, 30);
    ReviewItem log = pathItem("/h/log", "/h/log", ItemKind::logs, 500, 1);
    ReviewItem cache = pathItem("/h/cache", "/h/cache", ItemKind::caches, 700, 1);
    ReviewItem old = pathItem("/h/old", "/h/old", ItemKind::old, 900, 1);
    ReviewItem version1 = pathItem("ver:/h/r1", "/h/r1", ItemKind::versions, 100, 5);
    ReviewItem version2 = pathItem("ver:/h/r2", "/h/r2", ItemKind::versions, 100, 6);

    // The cache file counts in the byte totals but cannot be selected for removal, so summary and
    // clean-up set must leave it out.
    Results() { cache.canRemove = false; }

    void publish(ReviewModel& model) const {
        GroupsByKind groups;
        groups[ItemKind::duplicates] = {groupOf("duplicates:k", ItemKind::duplicates, {copyC, copyB, copyA})};
        groups[ItemKind::versions] = {groupOf("versions:r", ItemKind::versions, {version2, version1})};
        ReviewModelTesting::setGroupsByKind(model, groups);
        // Handed over in no useful order, so that the sorting has to come from apply.
        model.apply({log, copyA, copyB, copyC, largeC, cache, old, version1, version2});
    }
};

}  // namespace

TEST(ReviewModelTest, FreshModelHasItsInitialValues) {
    ReviewModel model;
    EXPECT_EQ(model.phase(), ReviewModel::Phase::idle);
    EXPECT_TRUE(model.includeXcode());
    EXPECT_FALSE(model.deepScan());
    EXPECT_FALSE(model.maintenanceOnly());
    EXPECT_FALSE(model.folder());
    EXPECT_FALSE(model.notice());
    EXPECT_FALSE(model.requestedRoute());
    EXPECT_FALSE(model.trashToConfirm());
    EXPECT_TRUE(model.items().empty());
    EXPECT_EQ(model.totalBytes(), 0);
    EXPECT_EQ(model.currentLocation(), "");
    EXPECT_EQ(model.scopeTitle(), "Your Mac");
    model.setMaintenanceOnly(true);
    EXPECT_EQ(model.scopeTitle(), "Caches & logs");
}

TEST(ReviewModelTest, EqualWritesAreSilentAndChangesAnnounced) {
    ReviewModel model;
    struct Case {
        // Names the property in failure messages, since the checks run in one shared loop.
        const char* name;
        QSignalSpy spy;
        std::function<void()> write;
    };
    std::vector<std::unique_ptr<Case>> cases;
    auto add = [&](const char* name, auto signal, std::function<void()> write) {
        // A QSignalSpy can be neither copied nor moved, so the case is built in place and the
        // vector holds pointers to it.
        cases.push_back(std::unique_ptr<Case>(new Case{name, QSignalSpy(&model, signal), std::move(write)}));
    };
    add("phase", &ReviewModel::phaseChanged, [&] { ReviewModelTesting::setPhase(model, ReviewModel::Phase::done); });
    add("notice", &ReviewModel::noticeChanged, [&] { model.setNotice("Hello"); });
    add("currentLocation", &ReviewModel::currentLocationChanged, [&] { ReviewModelTesting::setCurrentLocation(model, "Downloads"); });
    add("requestedRoute", &ReviewModel::requestedRouteChanged,
        [&] { model.setRequestedRoute(Route::of(ItemKind::logs)); });
    // The written value must differ from the initial one to be announced: deepScan starts false
    // and gets true, includeXcode starts true and gets false.
    add("deepScan", &ReviewModel::deepScanChanged, [&] { model.setDeepScan(true); });
    add("includeXcode", &ReviewModel::includeXcodeChanged, [&] { model.setIncludeXcode(false); });
    add("trashToConfirm", &ReviewModel::trashToConfirmChanged, [&] { model.setTrashToConfirm(3); });
    add("timedOutFolders", &ReviewModel::timedOutFoldersChanged, [&] { ReviewModelTesting::setTimedOutFolders(model, {"/x"}); });
    add("bytesByKind", &ReviewModel::bytesByKindChanged, [&] { ReviewModelTesting::setBytesByKind(model, {{ItemKind::logs, 5}}); });
    for (auto& c : cases) {
        c->write();
        EXPECT_EQ(c->spy.count(), 1) << c->name << " first write";
        // Repeats the very same write; the count has to stay at 1.
        c->write();
        EXPECT_EQ(c->spy.count(), 1) << c->name << " equal write";
    }
    QSignalSpy noticeSpy(&model, &ReviewModel::noticeChanged);
    // Empty text means no notice. The notice is still "Hello" from the loop, so the first call
    // clears it and announces that, and the second changes nothing.
    model.setNoticeText("");
    model.setNoticeText("");
    EXPECT_EQ(noticeSpy.count(), 1);
    EXPECT_FALSE(model.notice());
}

TEST(ReviewModelTest, ItemWritesAlwaysAnnounceAndCountGenerations) {
    ReviewModel model;
    QSignalSpy items(&model, &ReviewModel::itemsChanged);
    QSignalSpy groups(&model, &ReviewModel::groupsByKindChanged);
    QSignalSpy byID(&model, &ReviewModel::itemsByIDChanged);
    QSignalSpy byKind(&model, &ReviewModel::itemsByKindChanged);
    QSignalSpy selection(&model, &ReviewModel::selectionChanged);

    // Lists are not compared with their old value: writing an empty list over an empty list is
    // announced both times.
    ReviewModelTesting::setItems(model, ItemList{});
    ReviewModelTesting::setItems(model, ItemList{});
    ReviewModelTesting::setGroupsByKind(model, {});
    EXPECT_EQ(items.count(), 2);
    EXPECT_EQ(groups.count(), 1);

    int64_t generation = model.selectionGeneration();
    model.setSelection(ids({"a"}));
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(model.selectionGeneration(), generation + 1);
    model.setSelection(ids({"a"}));  // equal: silent, but counted
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(model.selectionGeneration(), generation + 2);

    ReviewModelTesting::setItemsByID(model, ItemsByID(shareAll({demoItem("x", ItemKind::logs, 1)})));
    // Reading the clean-up set fills its cache, which the next write of the items by id has to
    // drop even though the content is equal.
    model.clutter();
    ASSERT_TRUE(model.hasClutterCache());
    ReviewModelTesting::setItemsByID(model, model.itemsByID());  // equal content still announced and counted
    EXPECT_EQ(byID.count(), 2);
    // Four counted writes since the start value: two of the selection, of which one was silent,
    // and two of the items by id.
    EXPECT_EQ(model.selectionGeneration(), generation + 4);
    EXPECT_FALSE(model.hasClutterCache());

    // apply writes every collection once and prunes the selection in an announced write.
    int before = selection.count();
    // The selection still holds "a", which is not in the empty list, so apply drops it and the
    // selection signal comes once more.
    model.apply(ItemList{});
    EXPECT_EQ(items.count(), 3);
    EXPECT_EQ(byKind.count(), 1);
    EXPECT_EQ(selection.count(), before + 1);
    EXPECT_TRUE(model.selection().empty());
}

TEST(ReviewModelTest, ApplySortsSplitsAndExcludesTheNewestCopy) {
    ReviewModel model;
    Results r;
    // Selected before the results arrive, to show the pruning: "gone" matches no item and is
    // dropped, "/h/log" stays.
    model.setSelection(ids({"/h/log", "gone"}));
    r.publish(model);

    std::vector<std::string> order = idsOf(model.items());
    // Largest first, equal sizes by id. The four items of 2,000,000 bytes therefore start with
    // "/h/c", as a slash sorts before the letter d; then come 900, 700, 500 and the two of 100.
    EXPECT_EQ(order, (std::vector<std::string>{"/h/c", "dup:/h/a", "dup:/h/b", "dup:/h/c", "/h/old", "/h/cache",
                                               "/h/log", "ver:/h/r1", "ver:/h/r2"}));
    // Kinds keep a fixed order that does not depend on size: caches with 700 bytes stand before
    // duplicates with 4,000,000.
    EXPECT_EQ(model.kindsWithItems(), (std::vector<ItemKind>{ItemKind::caches, ItemKind::duplicates, ItemKind::versions,
                                                             ItemKind::logs, ItemKind::old, ItemKind::large}));
    // Two of the three copies count, as the newest is meant to stay: 2 * 2,000,000. Versions get
    // no such deduction, so both files of the pair count: 100 + 100.
    EXPECT_EQ(model.bytesByKind().at(ItemKind::duplicates), 4'000'000);
    EXPECT_EQ(model.bytesByKind().at(ItemKind::versions), 200);
    EXPECT_EQ(model.bytesByKind().at(ItemKind::large), 2'000'000);
    // /h/c counts once, through its large entry; a/b, log, cache, old, versions add theirs.
    EXPECT_EQ(model.totalBytes(), 6'000'000 + 500 + 700 + 900 + 200);
    EXPECT_EQ(model.selection(), ids({"/h/log"}));
    EXPECT_FALSE(model.hasEstimatedItems());
}

TEST(ReviewModelTest, SelectionSummaryIsCachedPerGeneration) {
    ReviewModel model;
    Results r;
    r.publish(model);
    EXPECT_TRUE(model.selectionSummary().items.empty());
    EXPECT_EQ(model.selectionSummary().bytes, 0);
    EXPECT_FALSE(model.selectionSummary().hasEstimates);

    model.setSelection(ids({"/h/c", "dup:/h/c", "/h/cache", "/h/log", "unknown"}));
    // A reference into the model's cache, which a later write and read may refill; the generation
    // is therefore copied out below before anything changes.
    const ReviewModel::SelectionCache& summary = model.selectionSummary();
    EXPECT_EQ(summary.items.size(), 3u);  // cache is not removable, unknown is not an item
    EXPECT_EQ(summary.bytes, 2'000'500);  // one path under two kinds counts once
    // The summary follows the order of the model's items, largest first, not the order in which
    // ids were selected.
    EXPECT_EQ(summary.items.back()->id, "/h/log");
    // setSelection keeps ids that match no item. The summary passes over them, and apply is what
    // prunes them.
    EXPECT_TRUE(model.selection().contains("unknown"));
    int64_t generation = summary.generation;
    EXPECT_EQ(model.selectionSummary().generation, generation);

    model.toggle(r.cache);  // not removable: no write
    EXPECT_EQ(model.selectionGeneration(), generation);
    model.toggle(r.log);
    EXPECT_EQ(model.selectionSummary().items.size(), 2u);
    // Changes nothing but still counts as a write: one for the toggle of the log and one for this
    // call make two.
    model.setSelected(ReviewItemList{}, true);
    EXPECT_EQ(model.selectionGeneration(), generation + 2);
    EXPECT_TRUE(model.selectedPermanentItems().empty());
}

TEST(ReviewModelTest, SelectAllButNewestLeavesTheFirstNewestOut) {
    ReviewModel model;
    // The first two copies share the date 50, so the date alone does not decide which is the
    // newest. The one that comes first in the group is kept, here /h/1.
    ReviewItem first = pathItem("dup:/h/1", "/h/1", ItemKind::duplicates, 10, 50);
    ReviewItem second = pathItem("dup:/h/2", "/h/2", ItemKind::duplicates, 10, 50);
    ReviewItem older = pathItem("dup:/h/3", "/h/3", ItemKind::duplicates, 10, 5);
    ItemGroup group = groupOf("duplicates:t", ItemKind::duplicates, {older, first, second});
    // The copy to be kept starts out selected, so the call has to deselect it as well as select
    // the other two.
    model.setSelection(ids({"dup:/h/1"}));
    int64_t generation = model.selectionGeneration();
    model.selectAllButNewest(group);
    EXPECT_EQ(model.selection(), ids({"dup:/h/2", "dup:/h/3"}));
    EXPECT_EQ(model.selectionGeneration(), generation + 2);

    model.setSelection({});
    // A lone copy is its own newest, so nothing gets selected.
    model.selectAllButNewest(groupOf("duplicates:one", ItemKind::duplicates, {first}));
    EXPECT_TRUE(model.selection().empty());
}

TEST(ReviewModelTest, ClutterKeepsNewestCopiesAndSkipsOldAndLarge) {
    ReviewModel model;
    Results r;
    r.publish(model);
    const ReviewModel::Clutter& clutter = model.clutter();
    // Clutter kinds in order: logs, then duplicates without the newest, then versions without the newest.
    EXPECT_EQ(idsOf(clutter.items), (std::vector<std::string>{"/h/log", "dup:/h/a", "dup:/h/b", "ver:/h/r1"}));
    // The log, two copies of 2,000,000 and the older version: 4,000,600 in all. The cache file is
    // missing because it cannot be removed.
    EXPECT_EQ(clutter.bytes, 500 + 4'000'000 + 100);
    EXPECT_FALSE(model.clutterSelected());

    model.setSelection(ids({"dup:/h/c", "/h/old"}));
    // Besides adding the clean-up set this deselects the newest copy, dup:/h/c, so that one copy
    // remains. The old file is not part of the set and keeps its selection.
    model.selectClutter(true);
    EXPECT_EQ(model.selection(), ids({"/h/log", "dup:/h/a", "dup:/h/b", "ver:/h/r1", "/h/old"}));
    EXPECT_TRUE(model.clutterSelected());
    model.selectClutter(false);
    EXPECT_EQ(model.selection(), ids({"/h/old"}));
    EXPECT_FALSE(model.clutterSelected());

    ReviewModel empty;
    EXPECT_TRUE(empty.clutter().items.empty());
    // An empty clean-up set does not count as selected, although no item of it is left unselected.
    EXPECT_FALSE(empty.clutterSelected());
}

TEST(ReviewModelTest, FullySelectedGroupsMatchByPath) {
    ReviewModel model;
    Results r;
    r.publish(model);
    // The third copy is covered through its path by the large entry, so the group counts as fully
    // selected without the id dup:/h/c.
    model.setSelection(ids({"dup:/h/a", "dup:/h/b", "/h/c"}));  // the newest copy selected as a large file
    std::vector<ItemGroup> full = model.fullySelectedGroups();
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].id, "duplicates:k");

    // Without /h/c the duplicate group is no longer complete, while both versions are now
    // selected.
    model.setSelection(ids({"dup:/h/a", "dup:/h/b", "ver:/h/r1", "ver:/h/r2"}));
    full = model.fullySelectedGroups();
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].id, "versions:r");
}

TEST(ReviewModelTest, ScreenFacingValues) {
    ReviewModel model;
    Results r;
    r.publish(model);
    EXPECT_EQ(model.kindsWithItemsNames(), (QStringList{"caches", "duplicates", "versions", "logs", "old", "large"}));
    EXPECT_EQ(model.bytesForKind("duplicates"), 4'000'000);
    // The count includes the newest copy, whereas the bytes above leave it out: three items, but
    // the size of two.
    EXPECT_EQ(model.itemCountsByKind().value("duplicates"), 3);
    EXPECT_FALSE(model.itemCountsByKind().contains("trash"));
    // Selecting a whole kind takes the newest copy too, unlike selecting the clean-up set.
    model.setKindSelected("duplicates", true);
    EXPECT_EQ(model.selectionCount(), 3);
    model.setRequestedRouteText("logs");
    EXPECT_EQ(model.requestedRoute(), Route::of(ItemKind::logs));
    model.setRequestedRouteText("");
    EXPECT_FALSE(model.requestedRoute());
    model.setTrashToConfirmValue(QVariant(qint64(4)));
    EXPECT_EQ(model.trashToConfirm(), 4);
    // An invalid QVariant stands for no value and clears the request.
    model.setTrashToConfirmValue(QVariant());
    EXPECT_FALSE(model.trashToConfirm());
    // Read by name through Qt's property system. Still idle, because publishing the results here
    // does not set a phase.
    EXPECT_EQ(model.property("phaseName").toString(), "idle");
    EXPECT_EQ(model.property("totalBytes").toLongLong(), model.totalBytes());
}

TEST(ReviewModelTest, ChosenFolderIsRememberedWithLinksResolved) {
    sparvel::testing::FixtureTree tree;
    std::string real = tree.makeDir("Real Projects");
    tree.symlink("Real Projects", "Link");
    ReviewModel model;
    QSignalSpy title(&model, &ReviewModel::scopeTitleChanged);
    // Given as a file URL here and as a plain path further down; both forms are accepted.
    model.setFolder(QString::fromStdString("file://" + tree.path("Link")));
    EXPECT_EQ(model.scopedFolder(), tree.path("Link"));
    // Kept as given until its links are resolved off the main thread.
    ASSERT_TRUE(sparvel::testing::waitFor([&] { return model.folder() == real; }));
    EXPECT_EQ(model.scopeTitle(), "Real Projects");
    // Two changes of title: first to the link's name as given, then to the name of the folder it
    // leads to.
    EXPECT_EQ(title.count(), 2);
    model.setFolder(QString());
    EXPECT_FALSE(model.folder());
    EXPECT_FALSE(model.scopedFolder());
    EXPECT_EQ(model.scopeTitle(), "Your Mac");

    // A later choice wins over an earlier one whose links are resolved late.
    std::string other = tree.makeDir("Other");
    tree.symlink("Other", "Other link");
    // The second choice follows at once, before the event loop can run, so the resolved path of
    // the first may still arrive after it.
    model.setFolder(QString::fromStdString(tree.path("Link")));
    model.setFolder(QString::fromStdString(tree.path("Other link")));
    ASSERT_TRUE(sparvel::testing::waitFor([&] { return model.folder() == other; }));
    // The condition never holds, so this simply waits 200 ms and gives a late answer for the first
    // link time to arrive. The result is ignored on purpose.
    sparvel::testing::waitFor([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(model.folder(), other);
}
