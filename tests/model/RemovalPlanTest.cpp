/*
 * Checks how RemovalPlan turns a selection into removal steps, works out what really went, and
 * words the notice. Plans are built from shared items whose source decides the step that handles
 * them. The ids that were removed then feed the outcome, and a set of such ids is used to cut down
 * groups and items. Results are compared as lists of ids or paths, so order and repeats count too.
 */
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "RemovalPlan.h"

using namespace sparvel;
using sparvel::testing::demoItem;

namespace {

// Id and path are separate so that one file can be listed twice, as dup:/h/new and as /h/new. The
// category defaults to large whatever the kind is, so an item for the trash has to pass its own.
ItemRef fileItem(std::string id, const std::string& path, ItemKind kind, int64_t bytes, int date = 0,
                 Category category = Category::large) {
    ReviewItem item = demoItem(std::move(id), kind, bytes, date);
    Candidate candidate;
    candidate.url = path;
    candidate.category = category;
    if (kind == ItemKind::duplicates) candidate.duplicateKey = "k";
    item.source = FileSource{candidate};
    return share(std::move(item));
}

std::vector<std::string> idsOf(const ItemList& items) {
    std::vector<std::string> ids;
    for (const ItemRef& item : items) ids.push_back(item->id);
    return ids;
}

std::vector<std::string> pathsOf(const std::vector<Candidate>& files) {
    std::vector<std::string> paths;
    for (const Candidate& file : files) paths.push_back(file.url);
    return paths;
}

}  // namespace

// Nine items go in and seven stay in the list. Both copies of the set are selected, so the newer
// one, dated 2, is held back together with its entry as a large file, which has another id but the
// same path.
TEST(RemovalPlanTest, SplitsTheSelectionByWhereEachItemGoes) {
    ItemRef older = fileItem("dup:/h/old", "/h/old", ItemKind::duplicates, 10, 1, Category::duplicates);
    ItemRef newer = fileItem("dup:/h/new", "/h/new", ItemKind::duplicates, 10, 2, Category::duplicates);
    ItemRef newerAsLarge = fileItem("/h/new", "/h/new", ItemKind::large, 10, 2);
    ItemRef logFile = fileItem("/h/log", "/h/log", ItemKind::logs, 5);
    ItemRef logAgain = fileItem("/h/log", "/h/log", ItemKind::old, 5);
    ItemRef inTrash = fileItem("/t/x", "/t/x", ItemKind::trash, 7, 0, Category::trash);
    // Kept as a plain item at first because its source has to be replaced before it is shared.
    ReviewItem device = demoItem("sim:U1", ItemKind::simulators, 9);
    device.source = SimulatorSource{"U1"};
    ReviewItem photo = demoItem("photo", ItemKind::screenshots, 3);
    photo.source = PhotoSource{"p"};
    ItemRef demo = share(demoItem("demo", ItemKind::videos, 4));
    ItemGroup set{"duplicates:k", ItemKind::duplicates, "new", {newer, older}, 10};

    RemovalPlan plan = RemovalPlan::of(
        {older, newer, newerAsLarge, logFile, logAgain, inTrash, share(device), share(photo), demo}, {set});
    // The newest copy of the fully selected set stays, under every kind it is listed in.
    EXPECT_EQ(idsOf(plan.list), (std::vector<std::string>{"dup:/h/old", "/h/log", "/h/log", "/t/x", "sim:U1", "photo",
                                                           "demo"}));
    EXPECT_EQ(pathsOf(plan.trashMoves), (std::vector<std::string>{"/h/old", "/h/log"}));  // each path once
    EXPECT_EQ(pathsOf(plan.trashDeletions), std::vector<std::string>{"/t/x"});
    EXPECT_EQ(plan.udids, std::vector<std::string>{"U1"});
    EXPECT_EQ(plan.demoIDs, std::vector<std::string>{"demo"});

    // The steps removed the older copy only; the file's other entry goes with it.
    ItemRef olderAsOld = fileItem("/h/old", "/h/old", ItemKind::old, 10);
    // Only one id is reported as removed. /h/old follows because it has the same path, and demo
    // counts as removed without being reported; /h/log was planned but not reported, so it stays.
    RemovalPlan::Outcome outcome = plan.outcome({"dup:/h/old"}, {older, newer, olderAsOld, logFile});
    EXPECT_TRUE(outcome.removed.contains("/h/old"));
    EXPECT_TRUE(outcome.removed.contains("demo"));
    EXPECT_FALSE(outcome.removed.contains("/h/log"));
    EXPECT_TRUE(outcome.movedToTrash);
    EXPECT_TRUE(outcome.estimated);     // the demo video
    // The older copy gives 10 and the demo video 4. olderAsOld was not in the plan's list, so its
    // 10 bytes are not added again.
    EXPECT_EQ(outcome.bytes, 10 + 4);  // the list items that went
}

TEST(RemovalPlanTest, WhatRemainsDropsCopiesWithoutPartners) {
    ItemRef a = fileItem("dup:/h/a", "/h/a", ItemKind::duplicates, 100, 1, Category::duplicates);
    ItemRef b = fileItem("dup:/h/b", "/h/b", ItemKind::duplicates, 100, 2, Category::duplicates);
    ItemRef c1 = fileItem("/c/1", "/c/1", ItemKind::caches, 30);
    ItemRef c2 = fileItem("/c/2", "/c/2", ItemKind::caches, 20);
    GroupsByKind groups;
    groups[ItemKind::duplicates] = {ItemGroup{"duplicates:k", ItemKind::duplicates, "b", {b, a}, 100}};
    groups[ItemKind::caches] = {ItemGroup{"/c", ItemKind::caches, "c", {c1, c2}, 50}};
    const std::unordered_set<std::string> removed = {"dup:/h/a", "/c/1"};

    // The remaining items depend on these groups, so they are worked out first. The cache folder's
    // total falls from 50 to 20.
    GroupsByKind left = RemovalPlan::groupsWithout(groups, removed);
    EXPECT_FALSE(left.contains(ItemKind::duplicates));  // one copy left: no longer a set
    ASSERT_EQ(left.at(ItemKind::caches).size(), 1u);
    EXPECT_EQ(left.at(ItemKind::caches)[0].bytes, 20);  // a cache folder with one file stays
    // b was not removed itself, but its set is gone from the groups, so it is left out along with
    // a and c1.
    EXPECT_EQ(idsOf(RemovalPlan::remainingItems({b, a, c1, c2}, removed, left)), std::vector<std::string>{"/c/2"});
}

TEST(RemovalPlanTest, NoticeTexts) {
    struct Case {
        const char* name;
        bool removedAny, estimated, moved;
        int64_t skipped;
        std::string notice;
    };
    // The flags stand in the order removed, estimated, moved. Sizes use steps of 1000, so 5000
    // bytes read as 5 KB. The wording for skipped items changes between one and several.
    const Case cases[] = {
        {"nothing", false, false, false, 0, "Nothing was removed."},
        {"nothing, one skipped", false, false, false, 1,
         "Nothing was removed. 1 changed or inaccessible item was skipped."},
        {"freed", true, false, false, 0, "Freed up 5 KB."},
        {"freed, estimated", true, true, false, 0, "Freed up \u2248 5 KB."},
        {"moved, never estimated", true, true, true, 2,
         "Moved 5 KB to the Trash. Empty the Trash to get the space back. 2 changed or inaccessible items were "
         "skipped."},
    };
    for (const Case& c : cases) {
        RemovalPlan::Outcome outcome;
        // The bytes are set in every case, so it is the empty set of ids that leads to the text
        // saying nothing was removed.
        if (c.removedAny) outcome.removed = {"x"};
        outcome.bytes = 5000;
        outcome.estimated = c.estimated;
        outcome.movedToTrash = c.moved;
        EXPECT_EQ(RemovalPlan::notice(outcome, c.skipped), c.notice) << c.name;
    }
}
