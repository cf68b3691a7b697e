/*
 * Follows scan results on their way to the lists: a candidate becomes a review item, items with a
 * common key become a group, and totals say how many bytes removal would free. The kind tests come
 * first because ids, grouping and the treatment of copies depend on the kind. The totals tests
 * then use items made by hand, and the builder tests run the conversion itself and check the
 * resulting ids, details, order and bytes. Two local helpers supply the input; each test builds
 * its own data and shares nothing with the others.
 */
#include <gtest/gtest.h>

#include "ItemBuilder.h"
#include "ItemKind.h"
#include "ItemTotals.h"
#include "ModelFixture.h"
#include "ReviewItem.h"

using namespace sparvel;
using sparvel::testing::demoItem;

namespace {

// Makes a candidate with one hard link, because a link count of 2 makes the built item
// unremovable, as the cache case further down shows. The date defaults to the epoch, so candidates
// made without a time tie on date.
Candidate candidate(std::string path, Category category, int64_t allocated, int secondsAfterEpoch = 0) {
    Candidate c;
    c.url = std::move(path);
    c.category = category;
    c.stamp.allocated = allocated;
    c.stamp.linkCount = 1;
    c.modified = Date(std::chrono::seconds(secondsAfterEpoch));
    return c;
}

// Makes an item backed by a file, so that totals can recognise it by path and not just by id. The
// candidate's allocated size is the item's own bytes plus its shared bytes: 10 and 300 give 310.
// Items with the same cloneID form one clone family; without one, the item belongs to none.
ReviewItem fileItem(std::string path, ItemKind kind, int64_t bytes, int64_t shared = 0,
                    std::optional<uint64_t> cloneID = {}) {
    ReviewItem item = demoItem(path, kind, bytes);
    Candidate c = candidate(path, Category::large, bytes + shared);
    item.source = FileSource{c};
    item.sharedBytes = shared;
    item.cloneID = cloneID;
    return item;
}

}  // namespace

TEST(ItemKindTest, CasesTextsAndLookups) {
    // The size and three positions (first, ninth, last) pin the order of the list; inserting or
    // moving a kind shifts at least one of them or the count.
    ASSERT_EQ(allItemKinds.size(), 15u);
    EXPECT_EQ(allItemKinds.front(), ItemKind::caches);
    EXPECT_EQ(allItemKinds[8], ItemKind::mail);
    EXPECT_EQ(allItemKinds.back(), ItemKind::similar);
    EXPECT_EQ(itemKindFromRawValue("mail"), ItemKind::mail);
    // The lookup takes raw values, not display texts, and answers nullopt for an unknown or empty
    // string.
    EXPECT_EQ(itemKindFromRawValue("Mail Attachments"), std::nullopt);
    EXPECT_EQ(itemKindFromRawValue(""), std::nullopt);

    EXPECT_EQ(title(ItemKind::installers), "Installers & Archives");
    EXPECT_EQ(symbol(ItemKind::builds), "hammer.fill");
    EXPECT_EQ(blurb(ItemKind::versions),
              "The same document saved more than once, like \u201CReport (2)\u201D or \u201CReport final\u201D. "
              "Compare them and keep the one you need.");
    EXPECT_EQ(blurb(ItemKind::old), "Files over 1 MB you haven\u2019t changed in six months.");

    // Running over the full list makes a newly added kind fail here unless its grouped, estimated
    // and copy flags match these expectations. Copy kinds are a subset of the grouped ones: caches
    // and leftovers are grouped but are not copies.
    for (ItemKind kind : allItemKinds) {
        bool grouped = kind == ItemKind::caches || kind == ItemKind::leftovers || kind == ItemKind::duplicates ||
                       kind == ItemKind::versions;
        EXPECT_EQ(isGrouped(kind), grouped) << rawValue(kind);
        bool estimated = kind == ItemKind::videos || kind == ItemKind::screenshots || kind == ItemKind::similar;
        EXPECT_EQ(isEstimated(kind), estimated) << rawValue(kind);
        EXPECT_EQ(isCopyKind(kind), kind == ItemKind::duplicates || kind == ItemKind::versions) << rawValue(kind);
        EXPECT_EQ(itemKindFromRawValue(rawValue(kind)), kind);
    }
    // The answer follows from the group's kind, so even a group without items gives it.
    EXPECT_TRUE((ItemGroup{"g", ItemKind::versions, "", {}, 0}.isCopyGroup()));
    EXPECT_FALSE((ItemGroup{"g", ItemKind::caches, "", {}, 0}.isCopyGroup()));
}

TEST(ItemKindTest, SimulatorIDsPrefixEachUdid) {
    auto ids = simulatorIDs({"A-1", "B-2"});
    // Sorted before comparing, so the test does not depend on the order in which the ids are
    // returned.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"sim:A-1", "sim:B-2"}));
    EXPECT_TRUE(simulatorIDs({}).empty());
}

TEST(ItemTotalsTest, ReclaimableBytesCountsEachPathAndCloneShareOnce) {
    struct Case {
        const char* name;
        std::vector<ReviewItem> items;
        int64_t expected;
    };
    ReviewItem plain = fileItem("/h/a.bin", ItemKind::large, 1000);
    // The copy entry keeps the same file source and changes id and kind, so the pair counts once
    // only if the key comes from the path and not from the id.
    ReviewItem copy = plain;
    copy.id = "dup:/h/a.bin";
    copy.kind = ItemKind::duplicates;
    // For the clone family the own bytes add up, 10 + 20, and the larger of the shares 300 and 500
    // is added once, giving 530. Adding both shares would count the same blocks twice and give
    // 830. In the last case the second "x" is dropped as a repeat, leaving 5 + 7 = 12.
    std::vector<Case> cases = {
        {"empty", {}, 0},
        {"a file and its copy entry share one key", {plain, copy}, 1000},
        {"one clone family adds its largest share once",
         {fileItem("/h/c1", ItemKind::large, 10, 300, 7), fileItem("/h/c2", ItemKind::large, 20, 500, 7)},
         530},
        {"a share of zero adds nothing", {fileItem("/h/z", ItemKind::large, 10, 0, 9)}, 10},
        {"items without a URL count by id",
         {demoItem("x", ItemKind::trash, 5), demoItem("x", ItemKind::trash, 5), demoItem("y", ItemKind::trash, 7)},
         12},
    };
    for (const Case& c : cases) EXPECT_EQ(ItemTotals::reclaimableBytes(c.items), c.expected) << c.name;
}

TEST(ItemTotalsTest, NewestIsFirstOfTheLatestDate) {
    // "b" and "c" tie on the latest date, so index 1 shows that a later item replaces the newest
    // only when its date is strictly later. An empty list has no newest item.
    std::vector<ReviewItem> items = {demoItem("a", ItemKind::duplicates, 1, 10),
                                     demoItem("b", ItemKind::duplicates, 1, 30),
                                     demoItem("c", ItemKind::duplicates, 1, 30)};
    EXPECT_EQ(ItemTotals::newestIndex(shareAll(items)), 1u);
    EXPECT_EQ(ItemTotals::newestIndex({}), std::nullopt);
}

TEST(ItemTotalsTest, GroupBytesLeaveOutOnlyTheKeptDuplicate) {
    // The newest copy stands in the middle: it is found by date, not by place.
    const ItemList copies = shareAll({demoItem("a", ItemKind::duplicates, 300, 10),
                                      demoItem("b", ItemKind::duplicates, 200, 30),
                                      demoItem("c", ItemKind::duplicates, 300, 20)});
    // The three copies hold 300 + 200 + 300 = 800 bytes. Duplicates leave out the newest one, "b"
    // with 200, so 600 remain; leaving out the first or the largest would give 500. Versions and
    // caches keep nothing back and count all 800.
    EXPECT_EQ(ItemTotals::groupBytes(ItemKind::duplicates, copies), 600);
    EXPECT_EQ(ItemTotals::groupBytes(ItemKind::versions, copies), 800);
    EXPECT_EQ(ItemTotals::groupBytes(ItemKind::caches, copies), 800);
    // With no items there is no newest copy to subtract, and the result is 0.
    EXPECT_EQ(ItemTotals::groupBytes(ItemKind::duplicates, ItemList{}), 0);
    // Two items of one file count once, so the kept copy takes all there is.
    const ItemList oneFile = shareAll({fileItem("/h/f", ItemKind::duplicates, 500),
                                       fileItem("/h/f", ItemKind::duplicates, 500)});
    EXPECT_EQ(ItemTotals::groupBytes(ItemKind::duplicates, oneFile), 0);
}

TEST(ItemBuilderTest, BuildItemFieldsAndDetail) {
    Candidate c = candidate("/Users/u/Projects/app/build/x.o", Category::duplicates, 8192, 42);
    // Own bytes come from privateBytes, and the rest of the allocated size becomes the shared
    // part: 8192 - 4096 = 4096.
    c.privateBytes = 4096;
    c.cloneID = 3;
    c.duplicateKey = "abc";
    // Both possible group keys are set, so the groupID check below shows that a duplicate is
    // grouped by its duplicateKey and not by its cache folder.
    c.cacheFolder = "/Users/u/Library/Caches/x";
    ReviewItem item = ItemBuilder::buildItem(c, std::string("/Users/u/Projects"), "/Users/u");
    EXPECT_EQ(item.id, "dup:/Users/u/Projects/app/build/x.o");
    EXPECT_EQ(item.kind, ItemKind::duplicates);
    EXPECT_EQ(item.title, "x.o");
    // The detail starts with the scope folder's own name, continues with the subfolders and leaves
    // out the file name.
    EXPECT_EQ(item.detail, "Projects/app/build");
    EXPECT_EQ(item.bytes, 4096);
    EXPECT_EQ(item.sharedBytes, 4096);
    EXPECT_EQ(item.cloneID, 3u);
    EXPECT_EQ(item.groupID(), "abc");
    EXPECT_TRUE(item.canRemove);
    EXPECT_EQ(item.date, Date(std::chrono::seconds(42)));

    struct Case {
        std::string path;
        Category category;
        std::optional<std::string> root;
        std::string id, detail;
    };
    // Inside the scope folder the detail begins with that folder's name; a file directly in it
    // shows the name alone. Without a scope, the home folder is shortened to "~". "/Users/uv" must
    // stay whole: it begins with the text "/Users/u" but is a different folder, so matching has to
    // stop at a path separator. A path outside both scope and home is shown in full. Where path
    // and scope spell one name differently, the detail takes the scope's spelling while the id
    // keeps the path's.
    std::vector<Case> cases = {
        {"/Users/u/Projects/a.zip", Category::installers, "/Users/u/Projects", "/Users/u/Projects/a.zip", "Projects"},
        {"/Users/u/Downloads/a.dmg", Category::installers, std::nullopt, "/Users/u/Downloads/a.dmg", "~/Downloads"},
        {"/Users/u/a.txt", Category::versions, std::nullopt, "ver:/Users/u/a.txt", "~"},
        {"/Users/uv/a.txt", Category::old, std::nullopt, "/Users/uv/a.txt", "/Users/uv"},
        {"/Volumes/x/m.eml", Category::mailAttachments, "/Users/u/Projects", "/Volumes/x/m.eml", "/Volumes/x"},
        // A scope folder whose name grows under NFC (U+0958 is U+0915 U+093C),
        // above a subfolder whose name is not UTF-8.
        {"/u/\u0958/\xFF/a.bin", Category::old, "/u/\u0958", "/u/\u0958/\xFF/a.bin", "\u0958/\xFF"},
        {"/u/\u0958/a.bin", Category::old, "/u/\u0958", "/u/\u0958/a.bin", "\u0958"},
        // Decomposed and composed spellings of one scope folder.
        {"/u/Cafe\u0301/x/a.bin", Category::old, "/u/Caf\u00e9", "/u/Cafe\u0301/x/a.bin", "Caf\u00e9/x"},
        {"/u/Caf\u00e9/\xFE/a.bin", Category::old, "/u/Cafe\u0301", "/u/Caf\u00e9/\xFE/a.bin", "Cafe\u0301/\xFE"},
    };
    for (const Case& k : cases) {
        ReviewItem built = ItemBuilder::buildItem(candidate(k.path, k.category, 4096), k.root, "/Users/u");
        EXPECT_EQ(built.id, k.id);
        EXPECT_EQ(built.detail, k.detail) << k.path;
    }

    Candidate linked = candidate("/Users/u/Library/Caches/x/f", Category::caches, 4096);
    // A second hard link makes the item unremovable: deleting one name leaves the data on disk
    // under the other.
    linked.stamp.linkCount = 2;
    linked.cacheFolder = "/Users/u/Library/Caches/x";
    ReviewItem cacheItem = ItemBuilder::buildItem(linked, std::nullopt, "/Users/u");
    EXPECT_FALSE(cacheItem.canRemove);
    EXPECT_EQ(cacheItem.kind, ItemKind::caches);
    EXPECT_EQ(cacheItem.groupID(), "/Users/u/Library/Caches/x");
    EXPECT_EQ(ItemBuilder::kindOf(Category::mailAttachments), ItemKind::mail);
}

TEST(ItemBuilderTest, SimulatorItemNamesTheDeviceAndItsMissingRuntime) {
    // The runtime is known here only by its identifier, so the readable name is taken from its
    // last part: in "iOS-16-4" the first hyphen becomes a space and the next a dot, giving "iOS
    // 16.4".
    SimulatorScanner::UnavailableDevice found{"com.apple.CoreSimulator.SimRuntime.iOS-16-4",
                                              {"AAAA-1", "iPhone 14", false, std::nullopt}, 40960,
                                              Date(std::chrono::seconds(42))};
    const ReviewItem item = ItemBuilder::simulatorItem(found);
    EXPECT_EQ(item.id, "sim:AAAA-1");
    EXPECT_EQ(item.kind, ItemKind::simulators);
    EXPECT_EQ(item.title, "iPhone 14");
    EXPECT_EQ(item.detail, "iOS 16.4 · runtime not installed");
    EXPECT_EQ(item.bytes, 40960);
    EXPECT_EQ(item.date, Date(std::chrono::seconds(42)));
    EXPECT_TRUE(item.canRemove);
    // A simulator is identified by its udid, not by a file, so it has no group key, no shared
    // bytes and no clone family.
    EXPECT_EQ(item.groupID(), std::nullopt);
    ASSERT_TRUE(std::holds_alternative<SimulatorSource>(item.source));
    EXPECT_EQ(std::get<SimulatorSource>(item.source).udid, "AAAA-1");
    EXPECT_EQ(item.sharedBytes, 0);
    EXPECT_EQ(item.cloneID, std::nullopt);

    // A version with a single number must come out without a dot.
    found.runtime = "com.apple.CoreSimulator.SimRuntime.watchOS-9";
    EXPECT_EQ(ItemBuilder::simulatorItem(found).detail, "watchOS 9 · runtime not installed");
}

TEST(ItemBuilderTest, CopyGroupsKeepOneCopyOutOfTheirBytes) {
    // The older copy is passed first, so "new.bin" as group name and first item shows that the
    // group is sorted newest first.
    std::vector<Candidate> pair = {candidate("/h/old.bin", Category::duplicates, 3'000'000, 10),
                                   candidate("/h/new.bin", Category::duplicates, 3'000'000, 20)};
    ItemGroup duplicates = ItemBuilder::buildGroup("k", pair, ItemKind::duplicates, std::nullopt, "/h");
    EXPECT_EQ(duplicates.id, "duplicates:k");
    EXPECT_EQ(duplicates.bytes, 3'000'000);
    EXPECT_EQ(duplicates.name, "new.bin");
    ASSERT_EQ(duplicates.items.size(), 2u);
    EXPECT_EQ(duplicates.items[0]->id, "dup:/h/new.bin");

    // The same two files as versions: none is held back, so the group counts 3,000,000 twice where
    // the duplicates counted it once.
    for (Candidate& c : pair) c.category = Category::versions;
    ItemGroup versions = ItemBuilder::buildGroup("k", pair, ItemKind::versions, std::nullopt, "/h");
    EXPECT_EQ(versions.id, "versions:k");
    EXPECT_EQ(versions.bytes, 6'000'000);

    // Equal dates keep the engine's order.
    std::vector<Candidate> tied = {candidate("/h/b", Category::duplicates, 100, 5),
                                   candidate("/h/a", Category::duplicates, 100, 5)};
    // "b" came in first, so it must stay first; breaking the tie by name would put "a" on top.
    ItemGroup tiedGroup = ItemBuilder::buildGroup("t", tied, ItemKind::duplicates, std::nullopt, "/h");
    EXPECT_EQ(tiedGroup.items[0]->title, "b");
}

TEST(ItemBuilderTest, BuildGroupsOrdersByBytesThenID) {
    std::vector<Candidate> files;
    auto add = [&files](std::string path, std::string key, int64_t bytes, Category category = Category::duplicates) {
        Candidate c = candidate(std::move(path), category, bytes);
        c.duplicateKey = std::move(key);
        files.push_back(c);
    };
    // "zz" is added before "aa" with equal sizes, so the expected order can come only from
    // comparing ids, not from the input order.
    add("/h/z1", "zz", 1000);
    add("/h/z2", "zz", 1000);
    add("/h/a1", "aa", 1000);
    add("/h/a2", "aa", 1000);
    add("/h/big1", "mm", 5000);
    add("/h/big2", "mm", 5000);
    add("/h/v1", "doc", 10, Category::versions);
    add("/h/v2", "doc", 10, Category::versions);
    // The largest file of the set, but of a kind that forms no groups: it must not add a third
    // entry to the map.
    files.push_back(candidate("/h/plain", Category::large, 99999));

    ItemBuilder::GroupsByKind groups = ItemBuilder::buildGroups(files, std::nullopt, "/h");
    ASSERT_EQ(groups.size(), 2u);
    const auto& duplicates = groups.at(ItemKind::duplicates);
    ASSERT_EQ(duplicates.size(), 3u);
    // Each duplicates group counts one of its two copies, so "mm" has 5000 bytes and leads, while
    // "aa" and "zz" tie at 1000 and fall back to id order.
    EXPECT_EQ(duplicates[0].id, "duplicates:mm");
    EXPECT_EQ(duplicates[1].id, "duplicates:aa");
    EXPECT_EQ(duplicates[2].id, "duplicates:zz");
    ASSERT_EQ(groups.at(ItemKind::versions).size(), 1u);
    // Versions hold nothing back, so 10 + 10 = 20.
    EXPECT_EQ(groups.at(ItemKind::versions)[0].bytes, 20);
}
