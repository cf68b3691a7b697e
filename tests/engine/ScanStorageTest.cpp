// The compact stores a scan keeps while it walks, and its final order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "CandidateOrder.h"
#include "FoundFiles.h"
#include "LargestFirst.h"
#include "ListedPaths.h"
#include "UnicodeText.h"
#include "VersionMap.h"

namespace sparvel {
namespace {

Candidate candidateAt(std::string url, Category category = Category::old, int64_t allocated = 4096) {
    Candidate candidate;
    candidate.url = std::move(url);
    candidate.category = category;
    candidate.stamp.allocated = allocated;
    return candidate;
}

TEST(FoundFiles, KeepsTheOrderAcrossChunksAndHandsEveryCandidateOver) {
    FoundFiles found;
    for (int i = 0; i < 10000; ++i) found.push_back(candidateAt("/h/f" + std::to_string(i)));
    ASSERT_EQ(found.size(), 10000u);
    EXPECT_EQ(found[0].url, "/h/f0");
    EXPECT_EQ(found[4096].url, "/h/f4096");
    EXPECT_EQ(found[9999].url, "/h/f9999");
    std::vector<Candidate> files = {candidateAt("/h/before")};
    found.moveInto(files);
    ASSERT_EQ(files.size(), 10001u);
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(files[i + 1].url, "/h/f" + std::to_string(i));
    EXPECT_EQ(found.size(), 0u);
    found.push_back(candidateAt("/h/again"));
    EXPECT_EQ(found[0].url, "/h/again");
}

TEST(ListedPaths, FindsEveryPathAddedAndNoOther) {
    FoundFiles files;
    ListedPaths listed;
    const auto contains = [&](const std::string& path) { return listed.contains(path, ListedPaths::hashOf(path), files); };
    const auto add = [&](const std::string& path) {
        files.push_back(candidateAt(path));
        listed.addCandidate(files.size() - 1, ListedPaths::hashOf(path));
    };
    for (int i = 0; i < 5000; ++i) {  // enough to grow the table several times
        const std::string path = "/h/Documents/folder" + std::to_string(i % 37) + "/file" + std::to_string(i);
        ASSERT_FALSE(contains(path)) << path;
        add(path);
    }
    listed.addPath("/h/Library/Caches/second-name");
    for (int i = 0; i < 5000; i += 7)
        EXPECT_TRUE(contains("/h/Documents/folder" + std::to_string(i % 37) + "/file" + std::to_string(i)));
    EXPECT_TRUE(contains("/h/Library/Caches/second-name"));
    EXPECT_FALSE(contains("/h/Documents/folder0/file5000"));
    EXPECT_FALSE(contains("/h/Documents/folder0/file"));
    EXPECT_FALSE(contains(""));
    // Bytes, not text: another form of the same name is another path.
    add("/h/Caf\xC3\xA9");
    EXPECT_FALSE(contains("/h/Cafe\xCC\x81"));
}

FileStamp stampNumbered(uint64_t inode) {
    FileStamp stamp;
    stamp.device = 3;
    stamp.inode = inode;
    stamp.linkCount = 1;
    stamp.modified = {static_cast<int64_t>(inode), 7};
    stamp.changed = {static_cast<int64_t>(inode) + 1, 9};
    stamp.logicalSize = static_cast<int64_t>(inode) * 10;
    stamp.allocated = 4096;
    return stamp;
}

TEST(VersionMap, GivesTheListsOfAllowedLengthsInKeyOrderWithEveryMemberAsFound) {
    VersionMap map;
    std::map<std::string, std::vector<Candidate>> expected;  // the plain map the scan once kept
    uint64_t inode = 0;
    const auto add = [&](const std::string& key, const std::string& url) {
        const FileStamp stamp = stampNumbered(++inode);
        const Date modified = Date(std::chrono::seconds(inode * 100));
        map.add(key, url, modified, stamp);
        Candidate candidate = candidateAt(url, Category::versions);
        candidate.stamp = stamp;
        candidate.modified = modified;
        candidate.duplicateKey = key;
        expected[key].push_back(candidate);
    };
    // Members of one key come from several folders, interleaved with other keys.
    add("report|docx", "/h/Documents/Report.docx");
    add("alone|txt", "/h/Documents/alone.txt");
    add("report|docx", "/h/Documents/Report (2).docx");
    add("zeta|pdf", "/h/Books/zeta v1.pdf");
    add("report|docx", "/h/Old/report final.docx");
    add("zeta|pdf", "/h/Books/zeta v2.pdf");
    add("\xC3\xA9t\xC3\xA9|md", "/h/Notes/\xC3\xA9t\xC3\xA9 1.md");  // bytes above ASCII sort last
    add("\xC3\xA9t\xC3\xA9|md", "/h/Notes/\xC3\xA9t\xC3\xA9 2.md");
    for (int i = 1; i <= 9; ++i) add("notes|txt", "/h/n/notes " + std::to_string(i) + ".txt");
    for (int i = 0; i < 3000; ++i) add("single" + std::to_string(i) + "|txt", "/h/many/single" + std::to_string(i) + ".txt");

    const std::vector<VersionList> lists = map.lists(2, 8);

    std::vector<std::string> keys;
    for (const VersionList& list : lists) keys.push_back(list.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"report|docx", "zeta|pdf", "\xC3\xA9t\xC3\xA9|md"}));
    for (const VersionList& list : lists) {
        const std::vector<Candidate>& want = expected.at(list.key);
        ASSERT_EQ(list.members.size(), want.size()) << list.key;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(list.members[i].url, want[i].url);
            EXPECT_EQ(list.members[i].category, Category::versions);
            EXPECT_EQ(list.members[i].stamp, want[i].stamp);
            EXPECT_EQ(list.members[i].modified, want[i].modified);
            EXPECT_EQ(list.members[i].duplicateKey, list.key);
            EXPECT_FALSE(list.members[i].cacheFolder || list.members[i].privateBytes || list.members[i].cloneID);
        }
    }
    EXPECT_EQ(map.lists(9, 9).front().key, "notes|txt");
    EXPECT_EQ(map.lists(1, 1).size(), 3001u);
}

// The order a plain stable sort gives, for comparison.
std::vector<std::string> referenceOrder(std::vector<Candidate> files) {
    std::stable_sort(files.begin(), files.end(), [](const Candidate& a, const Candidate& b) {
        if (a.effectiveBytes() != b.effectiveBytes()) return a.effectiveBytes() > b.effectiveBytes();
        return text::less(a.id(), b.id());
    });
    std::vector<std::string> ids;
    for (const Candidate& file : files) ids.push_back(file.id() + " " + std::to_string(file.effectiveBytes()));
    return ids;
}

TEST(CandidateOrder, SameOrderAsAStableSortByBytesThenIdentifier) {
    std::mt19937 random(11);
    const std::vector<std::string> names = {"a", "B", "caf\xC3\xA9", "cafe\xCC\x81", "z", "\xE2\x84\xAA", "folder/x"};
    const Category categories[] = {Category::old, Category::duplicates, Category::versions, Category::caches};
    for (size_t count : {size_t{0}, size_t{1}, size_t{300}, size_t{20'000}}) {  // the last one sorts in parallel
        std::vector<Candidate> files;
        for (size_t i = 0; i < count; ++i) {
            Candidate file = candidateAt("/h/" + names[random() % names.size()] + "/" + std::to_string(random() % 2000),
                                         categories[random() % 4], 4096 * static_cast<int64_t>(1 + random() % 5));
            if (random() % 5 == 0) file.privateBytes = 1000 + random() % 4096;  // below allocated: effective bytes
            files.push_back(std::move(file));
        }
        const std::vector<std::string> expected = referenceOrder(files);
        sortByBytesThenId(files);
        std::vector<std::string> sorted;
        for (const Candidate& file : files) sorted.push_back(file.id() + " " + std::to_string(file.effectiveBytes()));
        EXPECT_EQ(sorted, expected) << count << " candidates";
    }
}

// Ids the sort compares piece by piece (prefix, then path) and positions it
// breaks ties with: each case's candidates are tagged with their first
// position, so a tie kept out of order shows.
TEST(CandidateOrder, KeepsTheOrderOfAStableSortOnHardIds) {
    using Pick = std::vector<std::string>;
    const auto any = [](std::mt19937& random, const auto& list) { return list[random() % list.size()]; };
    const Category plain = Category::old, dup = Category::duplicates, ver = Category::versions;
    struct Case {
        const char* what;
        Pick urls;
        Pick tails;
        std::vector<Category> categories;
        std::vector<int64_t> bytes;
    };
    const std::string common = "/h/" + std::string(300, 'a') + "/";
    const std::vector<Case> cases = {
        {"long common beginning", {common}, {"1", "2", "10", "b", "caf\xC3\xA9", "cafe\xCC\x81"}, {plain}, {4096}},
        {"non-ASCII and invalid UTF-8",
         {"/h/caf\xC3\xA9", "/h/cafe\xCC\x81", "/h/\xE2\x84\xAA", "/h/K", "/h/\xFF", "/h/\xC3", "\xCC\x81x", "\xFFy", "",
          "\xC3\xA9"},
         {"", "/1", "\xE9", "\xCC\x81"},
         {plain, dup, ver},
         {4096, 8192}},
        {"prefixed ids", {"/h/a", "dup:/h/a", "ver:/h/a", "d", "du", "v", "dup:", ""}, {"", "/x"}, {plain, dup, ver, Category::caches}, {4096}},
        {"many equal keys", {"/h/same"}, {""}, {plain, dup}, {4096, 8192}},
    };
    for (const Case& each : cases) {
        for (size_t count : {size_t{300}, size_t{20'000}}) {  // the larger one sorts in parallel
            std::mt19937 random(7);
            std::vector<Candidate> files;
            for (size_t i = 0; i < count; ++i) {
                Candidate file = candidateAt(any(random, each.urls) + any(random, each.tails), any(random, each.categories),
                                             any(random, each.bytes));
                file.stamp.inode = i;
                files.push_back(std::move(file));
            }
            std::vector<Candidate> expected = files;
            std::stable_sort(expected.begin(), expected.end(), [](const Candidate& a, const Candidate& b) {
                return largestFirst(a.effectiveBytes(), a.id(), b.effectiveBytes(), b.id());
            });
            sortByBytesThenId(files);
            ASSERT_EQ(files.size(), count);
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(files[i].stamp.inode, expected[i].stamp.inode) << each.what << ", " << count << " candidates, at " << i;
        }
    }
}

}  // namespace
}  // namespace sparvel
