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
#include "Leftovers.h"
#include "ListedPaths.h"
#include "UnicodeText.h"
#include "VersionMap.h"

namespace sparvel {
namespace {

// Leaves the optional fields unset. Tests that need a candidate the store keeps whole set
// duplicateKey or privateBytes afterwards.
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
    // Reading by index is checked before the hand-over, since moveInto empties the store.
    EXPECT_EQ(found[0].url, "/h/f0");
    EXPECT_EQ(found[4096].url, "/h/f4096");
    EXPECT_EQ(found[9999].url, "/h/f9999");
    // One candidate is already in the target, so the hand-over must append: file i ends up at
    // index i + 1, and the total is 10001.
    std::vector<Candidate> files = {candidateAt("/h/before")};
    found.moveInto(files);
    ASSERT_EQ(files.size(), 10001u);
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(files[i + 1].url, "/h/f" + std::to_string(i));
    EXPECT_EQ(found.size(), 0u);
    // The emptied store can be used again, and its indexes restart at 0.
    found.push_back(candidateAt("/h/again"));
    EXPECT_EQ(found[0].url, "/h/again");
}

TEST(FoundFiles, HandsOverManyBlocksInOrderWithWholeCandidatesAmongThem) {
    FoundFiles found;
    const int count = 70000;  // more blocks than are handed over at once
    for (int i = 0; i < count; ++i) {
        // The folder changes after every hundred files: candidate 250 is /h/d2/f250. Neighbours
        // therefore share a folder for a while, then switch.
        Candidate candidate = candidateAt(std::string("/h/d").append(std::to_string(i / 100)).append("/f").append(std::to_string(i)));
        // Hits index 0 and then one in 997, 71 candidates in total, so those kept whole lie
        // scattered among the compact ones and must come back at their own positions.
        if (i % 997 == 0) candidate.duplicateKey = std::string("k").append(std::to_string(i));  // kept whole
        found.push_back(std::move(candidate));
    }
    std::vector<Candidate> files;
    found.moveInto(files);
    // Stops the test on a wrong count, because the loop below indexes up to count.
    ASSERT_EQ(files.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(files[i].url, "/h/d" + std::to_string(i / 100) + "/f" + std::to_string(i));
        ASSERT_EQ(files[i].duplicateKey.has_value(), i % 997 == 0) << i;
    }
}

// The compact form drops recent leftovers as the list does: a folder is
// judged by its latest leftover wherever its files lie among the others, by
// its text rather than by one shared copy of it, and a leftover kept whole counts.
TEST(FoundFiles, DropsTheRecentLeftoversThatTheListWouldDrop) {
    const Date now = std::chrono::system_clock::now();
    const auto daysAgo = [&](int days) { return now - std::chrono::hours(24 * days); };
    // Takes the cache folder apart from the path's folder, so a leftover can have none, or a
    // separate copy of the same text.
    const auto leftover = [](std::string folder, std::string name, Date modified, SharedText cacheFolder) {
        Candidate candidate = candidateAt(folder + "/" + name, Category::leftovers);
        candidate.cacheFolder = std::move(cacheFolder);
        candidate.modified = modified;
        return candidate;
    };
    const SharedText recent("/h/recent");
    const SharedText stale("/h/stale");
    Candidate keptWhole = leftover("/h/stale", "whole", daysAgo(5), stale);  // makes "/h/stale" recent
    // This optional value is what makes the store keep the candidate whole.
    keptWhole.privateBytes = 10;
    // Modified just now but without a cache folder, so it belongs to no group and stays.
    Candidate loose = leftover("/h/x", "loose", now, SharedText());
    // Shares the recent folder and is itself recent, but its category is not leftovers, so it
    // stays.
    Candidate cache = candidateAt("/h/recent/cached", Category::caches);
    cache.cacheFolder = recent;
    cache.modified = now;

    // The latest leftover decides for its folder. /h/recent has one of 3 days, so its entries of
    // 400 and 900 days go too. /h/old has 31 days at best and stays. In /h/stale the entry of 200
    // days goes because of the whole one of 5 days.
    const std::vector<Candidate> candidates = {
        leftover("/h/recent", "a", daysAgo(400), recent),
        candidateAt("/h/Documents/big"),
        leftover("/h/old", "b", daysAgo(400), SharedText("/h/old")),
        leftover("/h/recent", "c", daysAgo(3), SharedText("/h/recent")),  // another copy of the same text
        cache,
        leftover("/h/stale", "d", daysAgo(200), stale),
        loose,
        leftover("/h/old", "e", daysAgo(31), SharedText("/h/old")),
        keptWhole,
        leftover("/h/recent", "f", daysAgo(900), recent),
    };
    std::vector<Candidate> want = candidates;
    dropRecentLeftovers(want, now);
    std::vector<std::string> wantUrls;
    for (const Candidate& candidate : want) wantUrls.push_back(candidate.url);
    // Pins the expected urls in full, so the list version and the compact version cannot pass by
    // sharing the same mistake.
    ASSERT_EQ(wantUrls, (std::vector<std::string>{"/h/Documents/big", "/h/old/b", "/h/recent/cached", "/h/x/loose",
                                                  "/h/old/e"}));

    FoundFiles found;
    // Copies each candidate on purpose: the source list is const, and push_back takes the copy
    // over.
    for (Candidate candidate : candidates) found.push_back(std::move(candidate));
    found.dropRecentLeftovers(now);
    std::vector<Candidate> files;
    found.moveInto(files);
    std::vector<std::string> urls;
    for (const Candidate& candidate : files) urls.push_back(candidate.url);
    EXPECT_EQ(urls, wantUrls);
}

TEST(ListedPaths, FindsEveryPathAddedAndNoOther) {
    FoundFiles files;
    ListedPaths listed;
    // The table is given an index and a hash for a candidate, not its path, so a lookup needs the
    // store to compare the actual text.
    const auto contains = [&](const std::string& path) { return listed.contains(path, ListedPaths::hashOf(path), files); };
    const auto add = [&](const std::string& path) {
        // The candidate must be in the store before it is listed, since its index is taken from
        // the new size.
        files.push_back(candidateAt(path));
        listed.addCandidate(files.size() - 1, ListedPaths::hashOf(path));
    };
    for (int i = 0; i < 5000; ++i) {  // enough to grow the table several times
        const std::string path = "/h/Documents/folder" + std::to_string(i % 37) + "/file" + std::to_string(i);
        // Asked before each addition, so a false match would show at whatever size the table has
        // then.
        ASSERT_FALSE(contains(path)) << path;
        add(path);
    }
    // Lists a path that has no candidate in the store.
    listed.addPath("/h/Library/Caches/second-name");
    for (int i = 0; i < 5000; i += 7)
        EXPECT_TRUE(contains("/h/Documents/folder" + std::to_string(i % 37) + "/file" + std::to_string(i)));
    EXPECT_TRUE(contains("/h/Library/Caches/second-name"));
    // The last number added is 4999. The next path is the beginning of listed ones, such as
    // folder0/file0, and must not match either.
    EXPECT_FALSE(contains("/h/Documents/folder0/file5000"));
    EXPECT_FALSE(contains("/h/Documents/folder0/file"));
    EXPECT_FALSE(contains(""));
    // Bytes, not text: another form of the same name is another path.
    add("/h/Caf\xC3\xA9");
    // The listed name has a single code point for é, this one an e followed by a combining accent.
    EXPECT_FALSE(contains("/h/Cafe\xCC\x81"));
}

// Derives the varying fields from one number, so a mix-up between files shows in several places.
// Number 5 gives modified {5, 7}, changed {6, 9} and logical size 50.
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
        // The date is the number times 100 seconds while the stamp's own modified time is the bare
        // number, so a map that rebuilt the date from the stamp would fail.
        const Date modified = Date(std::chrono::seconds(inode * 100));
        map.add(key, url, modified, stamp);
        Candidate candidate = candidateAt(url, Category::versions);
        candidate.stamp = stamp;
        candidate.modified = modified;
        // The key is passed to the map separately, but members must come back with it as their
        // duplicateKey.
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
    // Nine members are one more than the maximum of 8 used first, so this key is missing there and
    // appears when exactly 9 are asked for.
    for (int i = 1; i <= 9; ++i) add("notes|txt", "/h/n/notes " + std::to_string(i) + ".txt");
    for (int i = 0; i < 3000; ++i) add("single" + std::to_string(i) + "|txt", "/h/many/single" + std::to_string(i) + ".txt");

    // Both bounds are inclusive.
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
    // The 3000 single keys and "alone|txt".
    EXPECT_EQ(map.lists(1, 1).size(), 3001u);
}

// Stamps and dates at the edges of their types: each must come back exactly.
FileStamp unusualStamp(int which) {
    // Starts from an ordinary stamp and overwrites a few fields, so unusual values sit beside
    // usual ones in one record.
    FileStamp stamp = stampNumbered(static_cast<uint64_t>(which));
    switch (which % 6) {
        case 0:
            stamp.inode = UINT64_MAX;
            stamp.linkCount = UINT64_MAX;
            stamp.device = INT64_MIN;
            break;
        case 1:
            stamp.linkCount = 0;
            // The second numbers, here -1 and on the next line two billion, lie outside the range
            // of nanoseconds within a second, so the map may not normalise them or assume that
            // they fit it.
            stamp.modified = {INT64_MIN, -1};
            stamp.changed = {INT64_MAX, 2'000'000'000};
            break;
        case 2:
            stamp.logicalSize = INT64_MAX;
            stamp.allocated = INT64_MIN;
            stamp.device = INT64_MAX;
            break;
        case 3:
            stamp.modified = {INT64_MAX, INT64_MAX};
            stamp.changed = {INT64_MIN, INT64_MIN};
            stamp.logicalSize = -5;
            break;
        // Remainder 4 is even and keeps device 3; remainder 5 is odd and gets device 4.
        default: stamp.device = 3 + which % 2; break;  // another device in the same folder
    }
    return stamp;
}

// The lists a plain map from key to documents gives.
std::vector<VersionList> plainLists(const std::map<std::string, std::vector<Candidate>>& plain, size_t minimum,
                                    size_t maximum) {
    // std::map iterates in the byte order of its keys, which is the order the lists must have.
    // Keys and members are copied, so the plain map can be used again for the next layout.
    std::vector<VersionList> lists;
    for (const auto& [key, members] : plain)
        if (members.size() >= minimum && members.size() <= maximum) lists.push_back({key, members});
    return lists;
}

TEST(VersionMap, EveryLayoutGivesTheListsOfAPlainMap) {
    std::map<std::string, std::vector<Candidate>> plain;
    std::vector<std::pair<std::string, Candidate>> found;
    // Records a document twice: by key for the expected lists, and in order of arrival so that the
    // same sequence can be replayed into a map of each layout.
    const auto add = [&](const std::string& key, const std::string& url, Date modified, const FileStamp& stamp) {
        Candidate candidate = candidateAt(url, Category::versions);
        candidate.stamp = stamp;
        candidate.modified = modified;
        candidate.duplicateKey = key;
        plain[key].push_back(candidate);
        found.emplace_back(key, candidate);
    };
    // Keys of 1, 2, 8 and 9 documents, their members spread over folders and
    // interleaved with other keys, some with long names, folders and keys.
    const std::string longFolder = "/h/" + std::string(300, 'f') + "/";
    const int sizes[] = {1, 2, 8, 9};
    for (int round = 0; round < 9; ++round) {
        for (int key = 0; key < 1500; ++key) {
            const int members = sizes[key % 4];
            // Rounds form the outer loop, so the members of a key arrive 1500 keys apart at first.
            // A key of two documents is added in rounds 0 and 1 and skipped from then on.
            if (round >= members) continue;
            const std::string name = "doc" + std::to_string(key) + (key % 97 == 0 ? std::string(200, 'x') : "");
            // Integer division lets up to seven neighbouring keys share a folder, and the round
            // shifts it: key 14 goes to d2 in round 0 and to d3 in round 1. Every fiftieth key
            // uses the long folder in all its rounds.
            const std::string folder =
                key % 50 == 0 ? longFolder : "/h/d" + std::to_string((key / 7 + round) % 40) + "/";
            // Unique for each document: round 2 and key 5 give 3005.
            const int number = round * 1500 + key;
            // Every eleventh key alternates between the latest and the earliest date. The others
            // get a fraction of a second as well: number 3 is 3 seconds and 21 nanoseconds, so
            // rounding would show.
            const Date modified = key % 11 == 0 ? (round % 2 ? Date::min() : Date::max())
                                                : Date(std::chrono::nanoseconds(int64_t{number} * 1'000'000'007));
            const FileStamp stamp = key % 5 == 0 ? unusualStamp(number) : stampNumbered(static_cast<uint64_t>(number));
            // Most keys are the start of the name and its extension; some are not.
            const std::string file = (key % 3 == 0 && round % 2 ? " " : "") + name + " v" + std::to_string(round);
            // The file's extension and the key's extension switch to capitals at different
            // intervals, 13 and 17, so they often differ in case and the key cannot simply be cut
            // from the file name.
            const std::string extension = key % 13 == 0 ? ".TXT" : ".txt";
            add(name + (key % 17 == 0 ? "|TXT" : "|txt"), folder + file + extension, modified, stamp);
        }
    }
    add("bare|txt", "bare.txt", Date(), stampNumbered(1));  // a path without a folder

    const VersionMap::Layout layouts[] = {
        {},
        {.blockBits = 6, .hashBits = 32},  // records straddle blocks of 64 bytes
        {.blockBits = 7, .hashBits = 2},   // keys share one of four hashes
        {.blockBits = 12, .hashBits = 0},  // every key shares one hash
    };
    for (const VersionMap::Layout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << "blocks of 2^" << layout.blockBits << " bytes, " << layout.hashBits
                                        << " hash bits");
        // A fresh map for each layout. The layout may change how records are stored, but not a
        // single result.
        VersionMap map(layout);
        for (const auto& [key, candidate] : found) map.add(key, candidate.url, candidate.modified, candidate.stamp);
        // The 1500 keys split evenly over the four sizes, 375 each. So 2 to 8 gives 750 lists,
        // exactly 1 gives 376 with the bare path, exactly 9 gives 375, and the open range gives
        // all 1501.
        for (const auto& [minimum, maximum] : {std::pair<size_t, size_t>{2, 8}, {1, 1}, {9, 9}, {1, SIZE_MAX}}) {
            const std::vector<VersionList> lists = map.lists(minimum, maximum);
            const std::vector<VersionList> want = plainLists(plain, minimum, maximum);
            // The sizes are asserted before the loops that index by them.
            ASSERT_EQ(lists.size(), want.size()) << minimum << ".." << maximum;
            for (size_t list = 0; list < want.size(); ++list) {
                ASSERT_EQ(lists[list].key, want[list].key);
                ASSERT_EQ(lists[list].members.size(), want[list].members.size()) << want[list].key;
                for (size_t i = 0; i < want[list].members.size(); ++i) {
                    const Candidate& got = lists[list].members[i];
                    const Candidate& expected = want[list].members[i];
                    EXPECT_EQ(got.url, expected.url);
                    EXPECT_EQ(got.category, Category::versions);
                    EXPECT_EQ(got.stamp, expected.stamp) << expected.url;
                    EXPECT_EQ(got.modified, expected.modified) << expected.url;
                    EXPECT_EQ(got.duplicateKey, expected.duplicateKey);
                    EXPECT_FALSE(got.cacheFolder || got.privateBytes || got.cloneID);
                }
            }
        }
    }
}

// The order a plain stable sort gives, for comparison.
std::vector<std::string> referenceOrder(std::vector<Candidate> files) {
    // Larger effective bytes come first, then the lesser identifier. Candidates equal in both keep
    // their input order, which is what the stable sort adds.
    std::stable_sort(files.begin(), files.end(), [](const Candidate& a, const Candidate& b) {
        if (a.effectiveBytes() != b.effectiveBytes()) return a.effectiveBytes() > b.effectiveBytes();
        return text::less(a.id(), b.id());
    });
    std::vector<std::string> ids;
    // The bytes are appended because two candidates can share an identifier and differ in size;
    // the bare identifier would hide a swap between them.
    for (const Candidate& file : files) ids.push_back(file.id() + " " + std::to_string(file.effectiveBytes()));
    return ids;
}

TEST(CandidateOrder, SameOrderAsAStableSortByBytesThenIdentifier) {
    // A fixed seed, so a failure can be repeated.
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
        // Works on its own copy, because the sort under test reorders files in place.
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
        // A url is a random entry from here joined with a random tail, so a few strings give many
        // combinations and repeats.
        Pick urls;
        Pick tails;
        std::vector<Category> categories;
        std::vector<int64_t> bytes;
    };
    // The first 304 bytes are the same for every url of that case, so a comparison that looks at a
    // limited beginning cannot decide.
    const std::string common = "/h/" + std::string(300, 'a') + "/";
    // In the case of prefixed ids, a url "dup:/h/a" of a plain file has the same identifier as the
    // url "/h/a" of a duplicate. Comparing prefix and path separately must still find them equal
    // and fall back on position. The case of equal keys has one path, two categories and two
    // sizes, so at most four distinct keys and ties nearly everywhere.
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
            // Seeded again for each count, so a run does not depend on the cases before it.
            std::mt19937 random(7);
            std::vector<Candidate> files;
            for (size_t i = 0; i < count; ++i) {
                Candidate file = candidateAt(any(random, each.urls) + any(random, each.tails), any(random, each.categories),
                                             any(random, each.bytes));
                // Tagged before the copy below, so both lists carry the same positions through
                // their sorts.
                file.stamp.inode = i;
                files.push_back(std::move(file));
            }
            std::vector<Candidate> expected = files;
            // The reference compares whole identifiers with largestFirst, where the sort under
            // test may compare in pieces.
            std::stable_sort(expected.begin(), expected.end(), [](const Candidate& a, const Candidate& b) {
                return largestFirst(a.effectiveBytes(), a.id(), b.effectiveBytes(), b.id());
            });
            sortByBytesThenId(files);
            ASSERT_EQ(files.size(), count);
            // Compares tags rather than identifiers, since swapped ties have equal identifiers and
            // would go unnoticed.
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(files[i].stamp.inode, expected[i].stamp.inode) << each.what << ", " << count << " candidates, at " << i;
        }
    }
}

}  // namespace
}  // namespace sparvel
