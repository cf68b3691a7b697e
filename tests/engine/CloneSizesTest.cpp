/*
 * Checks how disk sizes are counted when files share storage as clones, and how files are grouped
 * by cache folder. A file's allocated bytes split into a private part and a part shared with its
 * clone family, and a total should count that shared part once per family. The tests go from sums
 * over bare size entries, through the split on a single Candidate and the reading of clone data
 * from a real file, to cacheGroups, which builds its group totals on the same rule.
 */
#include "CloneSizes.h"

#include <gtest/gtest.h>

#include "FixtureTree.h"

namespace sparvel {
namespace {

// Builds a Candidate with just the fields these tests depend on. Leaving out privateBytes and
// cloneID stands for a file without clone data, which counts with its full allocated size.
Candidate candidate(std::string url, Category category, std::optional<std::string> folder, int64_t allocated,
                    std::optional<int64_t> privateBytes = std::nullopt,
                    std::optional<uint64_t> cloneID = std::nullopt) {
    Candidate result;
    result.url = std::move(url);
    result.category = category;
    result.cacheFolder = std::move(folder);
    result.stamp.allocated = allocated;
    result.privateBytes = privateBytes;
    result.cloneID = cloneID;
    return result;
}

std::vector<std::string> urls(const std::vector<Candidate>& files) {
    std::vector<std::string> result;
    for (const Candidate& file : files) result.push_back(file.url);
    return result;
}

TEST(UniqueAllocatedBytes, CountsEachCloneFamilysSharedPartOnce) {
    struct Case {
        const char* name;
        std::vector<SizeEntry> entries;
        int64_t expected;
    };
    // Entries hold private bytes, shared bytes and clone id. Private bytes are all added, while
    // each family adds its largest shared part once: 10 + 20 + 5 + 90 = 125 in the second case,
    // where the loner's 50 is left out for want of an id. In the third, family 8 adds 100 although
    // 80 comes first. A negative shared size counts as nothing.
    const Case cases[] = {
        {"empty", {}, 0},
        {"one family and a loner", {{10, 90, 7}, {20, 80, 7}, {5, 50, std::nullopt}}, 125},
        {"two families", {{10, 90, 7}, {20, 80, 8}, {1, 100, 8}}, 10 + 20 + 1 + 90 + 100},
        {"no shared part adds nothing", {{10, 0, 7}, {20, -5, 7}}, 30},
        {"shared bytes without a clone id count nothing", {{10, 90, std::nullopt}, {10, 90, std::nullopt}}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uniqueAllocatedBytes(c.entries), c.expected);
    }
}

TEST(CloneSizes, EffectiveBytesNeverExceedAllocated) {
    // A private size above allocated shares nothing.
    const Candidate larger = candidate("/a", Category::large, std::nullopt, 4096, 8192);
    EXPECT_EQ(larger.effectiveBytes(), 4096);
    EXPECT_EQ(larger.sharedBytes(), 0);
    // The private 1024 bytes are what this file alone holds; the other 4096 - 1024 = 3072 are
    // shared.
    const Candidate clone = candidate("/b", Category::large, std::nullopt, 4096, 1024, 3);
    EXPECT_EQ(clone.effectiveBytes(), 1024);
    EXPECT_EQ(clone.sharedBytes(), 3072);
    const Candidate plain = candidate("/c", Category::large, std::nullopt, 4096);
    EXPECT_EQ(plain.effectiveBytes(), 4096);
    EXPECT_EQ(plain.sharedBytes(), 0);
}

TEST(CloneSizes, LinuxReportsNoCloneDataSoSizesFallBackToAllocated) {
    testing::FixtureTree tree;
    const std::string file = tree.writeFile("a.bin", 10000, 1);
    EXPECT_FALSE(extendedCommonAttribute(file, privateSizeAttribute));
    EXPECT_FALSE(extendedCommonAttribute(file, cloneIDAttribute));
    EXPECT_FALSE(extendedCommonAttribute(tree.path("missing"), privateSizeAttribute));

    // Starts with made-up clone values, 5 and 9, to show that readCloneData clears old values when
    // the system reports none, instead of leaving them. The effective size then returns to the
    // allocated 12288.
    Candidate found = candidate(file, Category::large, std::nullopt, 12288, 5, 9);
    readCloneData(found);
    EXPECT_FALSE(found.privateBytes);
    EXPECT_FALSE(found.cloneID);
    EXPECT_EQ(found.effectiveBytes(), 12288);
}

TEST(CacheGroups, KeepsOnlyTheCategorysFilesWithAFolder) {
    // The 900-byte file has the right category but no folder, so it joins no group. The caches
    // group is therefore 100 + 50 = 150, although its two files are not neighbours in the list.
    const std::vector<Candidate> files = {
        candidate("/c/a/1", Category::caches, "/c/a", 100),
        candidate("/c/b/1", Category::leftovers, "/c/b", 500),
        candidate("/c/x", Category::caches, std::nullopt, 900),
        candidate("/c/a/2", Category::caches, "/c/a", 50),
    };
    const auto groups = cacheGroups(files, Category::caches);
    // Stops the test here if the count is wrong, since the lines below index groups[0].
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].folder, "/c/a");
    EXPECT_EQ(groups[0].id(), "/c/a");
    EXPECT_EQ(urls(groups[0].files), (std::vector<std::string>{"/c/a/1", "/c/a/2"}));
    EXPECT_EQ(groups[0].bytes, 150);

    const auto leftovers = cacheGroups(files, Category::leftovers);
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(leftovers[0].folder, "/c/b");
    EXPECT_TRUE(cacheGroups(files, Category::logs).empty());
}

TEST(CacheGroups, SortsByBytesDescendingThenFolderPath) {
    // /b reaches 60 + 40 = 100 and so ties with /a and /z; the three then follow in path order,
    // whatever their order here.
    const std::vector<Candidate> files = {
        candidate("/z/1", Category::caches, "/z", 100),
        candidate("/small/1", Category::caches, "/small", 10),
        candidate("/b/1", Category::caches, "/b", 60),
        candidate("/a/1", Category::caches, "/a", 100),
        candidate("/big/1", Category::caches, "/big", 300),
        candidate("/b/2", Category::caches, "/b", 40),
        // A clone family inside one folder counts its shared part once.
        candidate("/clones/1", Category::caches, "/clones", 100, 10, 42),
        candidate("/clones/2", Category::caches, "/clones", 100, 20, 42),
    };
    const auto groups = cacheGroups(files, Category::caches);
    std::vector<std::pair<std::string, int64_t>> order;
    for (const auto& group : groups) order.emplace_back(group.folder, group.bytes);
    // The clones share 100 - 10 = 90 and 100 - 20 = 80 bytes, and the larger part counts once,
    // giving 120 rather than the 200 allocated.
    const std::vector<std::pair<std::string, int64_t>> expected = {
        {"/big", 300}, {"/clones", 10 + 20 + 90}, {"/a", 100}, {"/b", 100}, {"/z", 100}, {"/small", 10}};
    EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace sparvel
