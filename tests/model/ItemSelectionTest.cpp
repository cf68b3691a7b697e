#include <gtest/gtest.h>

#include "ItemSelection.h"
#include "ModelFixture.h"

using namespace sparvel;
using sparvel::testing::demoItem;

namespace {

// The results a selection reads, owned here as the model owns them.
struct Results {
    ItemsByID byID;
    ItemsByKind byKind;
    GroupsByKind groups;
    int announced = 0;
    ItemSelection selection{byID, byKind, groups, [this] { ++announced; }};

    void replaceLookup(ItemList items) {
        byID = ItemsByID(items);
        byKind[ItemKind::logs] = std::move(items);
        selection.lookupReplaced();
        selection.listsReplaced(std::nullopt);
    }
};

}  // namespace

TEST(ItemSelectionTest, WritesAreCountedAndAnnouncedAsTheModelPromises) {
    Results results;
    ItemSelection& selection = results.selection;
    ItemRef log = share(demoItem("/h/log", ItemKind::logs, 500));
    ItemRef fixed = share(demoItem("/h/fixed", ItemKind::logs, 700, 0, false));
    results.replaceLookup({log, fixed});
    const int64_t start = selection.generation();

    selection.assign({"/h/log"});
    EXPECT_EQ(results.announced, 1);
    selection.assign({"/h/log"});  // equal: silent, but counted
    EXPECT_EQ(results.announced, 1);
    EXPECT_EQ(selection.generation(), start + 2);
    EXPECT_TRUE(selection.containsAt(*results.byID.slot("/h/log")));

    selection.toggle(*fixed);  // cannot be removed: no write at all
    EXPECT_EQ(selection.generation(), start + 2);
    selection.update([](Selection&) {});  // in place: announced even when nothing changed
    EXPECT_EQ(results.announced, 2);
    EXPECT_EQ(selection.summary().bytes, 500);

    selection.clutter();
    ASSERT_TRUE(selection.hasClutterCache());
    results.replaceLookup({log, fixed});  // the lookup written again: counted, clean-up set dropped
    EXPECT_EQ(selection.generation(), start + 4);
    EXPECT_FALSE(selection.hasClutterCache());
    EXPECT_TRUE(selection.containsAt(*results.byID.slot("/h/log")));  // marks read again
}

TEST(ItemSelectionTest, APreparedCleanUpSetServesTheFirstReadUntilTheGroupsChange) {
    Results results;
    ItemRef log = share(demoItem("/h/log", ItemKind::logs, 500));
    results.replaceLookup({log});
    Clutter prepared;
    prepared.bytes = 12345;  // not what the lists give: shows where the answer came from
    results.selection.listsReplaced(prepared);
    EXPECT_EQ(results.selection.clutter().bytes, 12345);

    results.selection.listsReplaced(prepared);
    results.selection.groupsReplaced();
    EXPECT_EQ(results.selection.clutter().bytes, 500);
}
