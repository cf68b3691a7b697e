/*
 * Checks how files are found to be identical, or to be versions of one document, from their sizes
 * and SHA-256 digests. A pool of candidates is narrowed by size, then by a digest of the first 64
 * KiB, then by the whole content, and digests computed while the pool is gathered may be handed in
 * to save reading. The tests build real files, turn them into candidates with the helpers below,
 * and compare the result's paths and keys in order. A slow sequential search serves as the
 * reference for the parallel one.
 */
#include "IdenticalFiles.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <thread>
#include <unordered_map>

#include "CloneFamilies.h"
#include "CloneSizes.h"
#include "ContentDigest.h"
#include "FileStamp.h"
#include "FixtureTree.h"
#include "PoolDigests.h"
#include "VersionKey.h"

namespace sparvel {
namespace {

using testing::FixtureTree;

// Expected for an empty file and for a limit of zero bytes. Both are valid digests, unlike the
// empty optional given for a file that cannot be read.
constexpr const char* sha256OfNothing = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// Computes the expected digest in one call over bytes in memory, independent of the chunked file
// reading under test. Each of the 32 digest bytes becomes two lowercase hex digits, so the result
// has 64 characters; the buffer's third character is for the terminating null.
std::string sha256Hex(const std::string& bytes) {
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(bytes.data(), bytes.size(), value, &length, EVP_sha256(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", value[i]);
        hex += pair;
    }
    return hex;
}

// `size` bytes from `seed`, every byte of them chosen (no zero tail).
std::string patternBytes(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    std::mt19937 random(seed);
    for (size_t i = 0; i < size; i += 4) {
        const uint32_t word = random();
        // The last word is cut to what is left, or the copy would run past the end: with 12345
        // bytes the final step starts at 12344 and copies one byte.
        std::memcpy(bytes.data() + i, &word, std::min<size_t>(4, size - i));
    }
    return bytes;
}

// A pool candidate for an existing file, `days` old.
Candidate poolMember(FixtureTree& tree, const std::string& relative, double days, Category category = Category::duplicates) {
    tree.setAge(relative, days);
    Candidate member;
    member.url = tree.path(relative);
    member.category = category;
    // The age must be set before this line, or the stamp would hold the old times. Dereferencing
    // needs a file that gets a stamp: regular, not empty and with a single link.
    member.stamp = *fileStamp(member.url, false);
    // The date is built from the stamp's own time, nanoseconds included, so the two cannot
    // disagree when files are ordered by age.
    member.modified = Date(std::chrono::seconds(member.stamp.modified.seconds)) +
                      std::chrono::duration_cast<Date::duration>(std::chrono::nanoseconds(member.stamp.modified.nanoseconds));
    return member;
}

// A pool candidate whose file has gone, claiming `size` bytes.
Candidate vanishedMember(const std::string& path, int64_t size, Category category = Category::duplicates) {
    Candidate member;
    member.url = path;
    member.category = category;
    // Only the sizes are filled in. They are enough to put the member in a size group, where
    // reading it then fails.
    member.stamp.logicalSize = size;
    member.stamp.allocated = size;
    return member;
}

std::vector<std::pair<std::string, std::string>> urlsAndKeys(const std::vector<Candidate>& found) {
    std::vector<std::pair<std::string, std::string>> result;
    // The placeholder cannot equal a hex digest, so a member that came back without a key shows up
    // as a difference.
    for (const Candidate& file : found) result.emplace_back(file.url, file.duplicateKey.value_or("<none>"));
    return result;
}

// The flag is already raised when the search starts, which makes the outcome independent of
// timing.
std::shared_ptr<CancellationFlag> cancelledFlag() {
    auto flag = std::make_shared<CancellationFlag>();
    flag->requestCancellation();
    return flag;
}

// ---- contentDigest

TEST(ContentDigest, DigestsTheFirstBytesOrTheWholeFile) {
    FixtureTree tree;
    const std::string empty = tree.writeText("empty", "");
    const std::string abc = tree.writeText("abc", "abc");
    // Larger than one read chunk, with a tail that is not a whole chunk.
    const std::string bigContent = patternBytes(3 * 1048576 + 12345, 7);
    const std::string big = tree.writeText("big", bigContent);

    EXPECT_EQ(contentDigest(empty, partialDigestLimit, false), sha256OfNothing);
    EXPECT_EQ(contentDigest(empty, partialDigestLimit, true), sha256OfNothing);
    EXPECT_EQ(contentDigest(abc, partialDigestLimit, false),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(contentDigest(abc, 1, false), sha256Hex("a"));
    EXPECT_EQ(contentDigest(abc, 0, false), sha256OfNothing);
    EXPECT_EQ(contentDigest(abc, 1, true), sha256Hex("abc"));  // `whole` ignores the limit
    // The literal 65536 pins the partial limit at 64 KiB; changing the constant alone makes this
    // line fail.
    EXPECT_EQ(contentDigest(big, partialDigestLimit, false), sha256Hex(bigContent.substr(0, 65536)));
    // One byte more than 1 MiB: the limit must hold to the byte and not be rounded up to a full
    // read.
    EXPECT_EQ(contentDigest(big, 1048576 + 1, false), sha256Hex(bigContent.substr(0, 1048577)));
    EXPECT_EQ(contentDigest(big, partialDigestLimit, true), sha256Hex(bigContent));
}

TEST(ContentDigest, NoneForWhatCannotBeOpenedAsAFile) {
    FixtureTree tree;
    tree.makeDir("folder");
    ASSERT_EQ(::mkfifo(tree.path("pipe").c_str(), 0600), 0);
    // Neither may block nor read without end.
    for (const char* name : {"missing", "folder", "pipe"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(contentDigest(tree.path(name), partialDigestLimit, false));
        EXPECT_FALSE(contentDigest(tree.path(name), partialDigestLimit, true));
    }
    // This device opens without trouble and never reports an end, so a whole read would go on for
    // ever unless it is refused for not being a regular file.
    EXPECT_FALSE(contentDigest("/dev/zero", partialDigestLimit, true));
}

TEST(ContentDigest, NoneForAnUnreadableFile) {
    FixtureTree tree;
    const std::string file = tree.writeText("secret", "abc");
    // Mode 0 takes read permission from the owner too, which stops an ordinary user but not root.
    tree.chmod("secret", 0);
    if (!testing::permissionsAreMoot()) {
        EXPECT_FALSE(contentDigest(file, partialDigestLimit, true));
        return;
    }
    // Root reads everything: ask as an ordinary user in a child process.
    EXPECT_EQ(testing::runAsOrdinaryUser(tree, [&] { return contentDigest(file, partialDigestLimit, true) ? 1 : 0; }),
              0)
        << "-1: could not run as an ordinary user; 1: the unreadable file was digested";
}

// ---- findDuplicates

TEST(FindDuplicates, IdenticalFilesFormOneGroupOldestFirst) {
    FixtureTree tree;
    tree.writeFile("a/newer.bin", 2000000, 5);
    tree.writeFile("b/older.bin", 2000000, 5);
    tree.writeFile("c/other.bin", 2000000, 6);  // same size, other content
    const std::vector<Candidate> pool = {poolMember(tree, "a/newer.bin", 1), poolMember(tree, "b/older.bin", 30),
                                         poolMember(tree, "c/other.bin", 60)};

    // The newer file comes first in the pool, so the expected order can only come from sorting by
    // date. The oldest file of all has other content and must not appear.
    const auto found = findDuplicates(pool, nullptr);
    // The limit of 0 has no effect here because the whole file is digested.
    const std::string key = *contentDigest(tree.path("a/newer.bin"), 0, true);
    EXPECT_EQ(urlsAndKeys(found), (std::vector<std::pair<std::string, std::string>>{
                                      {tree.path("b/older.bin"), key}, {tree.path("a/newer.bin"), key}}));
    for (const Candidate& file : found) {
        EXPECT_EQ(file.category, Category::duplicates);
        EXPECT_FALSE(file.privateBytes);
        EXPECT_FALSE(file.cloneID);
    }
}

TEST(FindDuplicates, EqualDatesKeepThePoolOrder) {
    FixtureTree tree;
    // The names run against the alphabet, so a tie broken by path would give the reverse order.
    for (const char* name : {"z.bin", "m.bin", "a.bin"}) tree.writeFile(name, 1500000, 9);
    const std::vector<Candidate> pool = {poolMember(tree, "z.bin", 5), poolMember(tree, "m.bin", 5),
                                         poolMember(tree, "a.bin", 5)};
    const auto found = findDuplicates(pool, nullptr);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].url, pool[0].url);
    EXPECT_EQ(found[1].url, pool[1].url);
    EXPECT_EQ(found[2].url, pool[2].url);
}

TEST(FindDuplicates, SameBeginningButLaterDifferenceIsNoDuplicate) {
    FixtureTree tree;
    std::string first = patternBytes(1200000, 3);
    std::string second = first;
    // Offset 65536 is the first byte after the 64 KiB that the partial digest covers (0 to 65535),
    // so only a comparison of the rest can tell the files apart.
    second[65536] ^= 1;
    tree.writeText("first.bin", first);
    tree.writeText("second.bin", second);
    const std::vector<Candidate> pool = {poolMember(tree, "first.bin", 2), poolMember(tree, "second.bin", 1)};
    // Confirms the premise: the partial digests agree, so the empty result below must come from
    // the later comparison.
    ASSERT_EQ(contentDigest(pool[0].url, partialDigestLimit, false), contentDigest(pool[1].url, partialDigestLimit, false));
    EXPECT_TRUE(findDuplicates(pool, nullptr).empty());
}

TEST(FindDuplicates, FilesThatCannotBeReadStayAlone) {
    FixtureTree tree;
    tree.writeFile("a.bin", 1000000, 4);
    tree.writeFile("b.bin", 1000000, 4);
    const std::vector<Candidate> pool = {
        vanishedMember(tree.path("gone1.bin"), 1000000), poolMember(tree, "a.bin", 3),
        vanishedMember(tree.path("gone2.bin"), 1000000), poolMember(tree, "b.bin", 2),
        // Two unreadable files of one size are not identical to each other.
        vanishedMember(tree.path("gone3.bin"), 3000000), vanishedMember(tree.path("gone4.bin"), 3000000)};
    // The first two vanished members claim the same size as the readable pair and so land in its
    // size group. They must neither join the pair nor keep it from being found.
    const auto found = findDuplicates(pool, nullptr);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].url, tree.path("a.bin"));
    EXPECT_EQ(found[1].url, tree.path("b.bin"));
}

TEST(FindDuplicates, CancellationGivesNothing) {
    FixtureTree tree;
    tree.writeFile("a.bin", 1000000, 4);
    tree.writeFile("b.bin", 1000000, 4);
    const std::vector<Candidate> pool = {poolMember(tree, "a.bin", 3), poolMember(tree, "b.bin", 2)};
    // Without a flag the pair is found, so the empty result that follows is due to the
    // cancellation alone.
    ASSERT_EQ(findDuplicates(pool, nullptr).size(), 2u);
    EXPECT_TRUE(findDuplicates(pool, cancelledFlag().get()).empty());
}

// Two identical files so large that reading them would take far longer than
// the test allows; sparse, so they cost no disk.
TEST(FindDuplicates, ACancellationRequestStopsTheReadingOfLargeFiles) {
    using namespace std::chrono_literals;
    constexpr auto patience = 20s;
    FixtureTree tree;
    std::vector<Candidate> pool;
    for (const char* name : {"a.img", "b.img"}) {
        // Stretches a one-byte file to 64 GiB without writing the rest. The shift is done in off_t
        // because 64 << 30 does not fit in a 32-bit int.
        ASSERT_EQ(::truncate(tree.writeText(name, "x").c_str(), off_t{64} << 30), 0);
        pool.push_back(poolMember(tree, name, 1));
    }
    CancellationFlag searchStop;
    auto start = std::chrono::steady_clock::now();
    std::thread canceller([&searchStop] {
        std::this_thread::sleep_for(200ms);
        searchStop.requestCancellation();
    });
    // Both files have the same size and beginning, so the search has to go on to their whole
    // content and is still reading when the request comes.
    EXPECT_TRUE(findDuplicates(pool, &searchStop).empty());
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, patience);

    // The digests begun during the walk stop too, and none counts as unreadable.
    CancellationFlag walkStop;
    PoolDigests early(&walkStop);
    // Members are added in pool order, since the digests that come back are matched to the pool by
    // index.
    for (const Candidate& member : pool) early.added(member.url, member.stamp.logicalSize);
    std::this_thread::sleep_for(200ms);
    walkStop.requestCancellation();
    start = std::chrono::steady_clock::now();
    const KnownDigests known = early.finish();
    EXPECT_LT(std::chrono::steady_clock::now() - start, patience);
    // A digest cut short by the request must stay unknown. Handing it on as a whole digest would
    // claim content that was never read.
    for (const auto& whole : known.whole) EXPECT_FALSE(whole);
}

// Clone data as a cloning file system would report it, by path.
std::unordered_map<std::string, std::pair<int64_t, int64_t>> reportedClones;  // path -> (private size, clone id)

// Answers with the private size for that one attribute and with the clone id for any other. A path
// not listed gives nothing, as on a file system that reports no clone data.
std::optional<int64_t> standInAttribute(const std::string& path, uint32_t attribute) {
    const auto it = reportedClones.find(path);
    if (it == reportedClones.end()) return std::nullopt;
    return attribute == privateSizeAttribute ? it->second.first : it->second.second;
}

TEST(CloneFamilies, OnlyTheFirstCloneOfAFamilyStays) {
    std::vector<Candidate> members;
    for (const char* path : {"/older-clone", "/copy", "/later-clone", "/whole-clone", "/other-family"}) {
        members.push_back(vanishedMember(path, 8192));
    }
    reportedClones = {
        {"/older-clone", {100, 7}},
        {"/later-clone", {200, 7}},   // same family, shares data: frees nothing alone
        {"/whole-clone", {8192, 7}},  // private size not below allocated: shares nothing
        {"/other-family", {100, 8}},
    };
    // The first member of family 7 stays and claims the id, so the later one with 200 private
    // bytes is dropped. The copy has no clone data at all and is kept, and family 8 is counted
    // separately.
    const auto kept = withoutLaterClones(members, standInAttribute);
    std::vector<std::string> urls;
    for (const Candidate& member : kept) urls.push_back(member.url);
    EXPECT_EQ(urls, (std::vector<std::string>{"/older-clone", "/copy", "/whole-clone", "/other-family"}));
    // The table is shared by the whole test program, so it is emptied for whatever runs next.
    reportedClones.clear();
}

// ---- findDuplicates against a plain sequential reading of the rules

std::vector<Candidate> sequentialDuplicates(const std::vector<Candidate>& pool) {
    // Sizes run from largest to smallest, and members of one size keep their pool order. The
    // parallel search has to return its groups in this same order.
    std::map<int64_t, std::vector<Candidate>, std::greater<>> bySize;
    for (const Candidate& member : pool) bySize[member.stamp.logicalSize].push_back(member);
    // Numbers the members that could not be read, so each gets a key of its own. It keeps counting
    // across calls, and such a member always ends up alone in its group and is discarded.
    int unique = 0;
    auto groupBy = [&](const std::vector<Candidate>& members, bool whole) {
        std::vector<std::pair<std::string, std::vector<Candidate>>> groups;
        for (const Candidate& member : members) {
            const std::string key = contentDigest(member.url, partialDigestLimit, whole)
                                        .value_or("unreadable-" + std::to_string(++unique));
            // A linear search keeps the groups in order of first appearance; a map would order
            // them by digest and change the expected result.
            auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
            if (it == groups.end()) it = groups.insert(groups.end(), {key, {}});
            it->second.push_back(member);
        }
        return groups;
    };
    std::vector<Candidate> result;
    for (const auto& [size, members] : bySize) {
        if (members.size() < 2) continue;
        for (const auto& [partial, sameBeginning] : groupBy(members, false)) {
            if (sameBeginning.size() < 2) continue;
            // Taken by value so that the group can be sorted and given keys without touching the
            // grouping it came from.
            for (auto [digest, identical] : groupBy(sameBeginning, true)) {
                if (identical.size() < 2) continue;
                // The sort is stable, so members with equal dates stay in pool order.
                std::stable_sort(identical.begin(), identical.end(),
                                 [](const Candidate& a, const Candidate& b) { return a.modified < b.modified; });
                for (Candidate& member : identical) {
                    member.duplicateKey = digest;
                    result.push_back(member);
                }
            }
        }
    }
    return result;
}

TEST(FindDuplicates, ParallelSearchMatchesTheSequentialRules) {
    FixtureTree tree;
    // A fixed seed gives the same choice of shapes, sizes and contents on every run, so a failure
    // can be repeated.
    std::mt19937 random(20261217);
    // The search itself does not care how large the files are: small ones keep the test quick.
    const std::string sharedBeginning = patternBytes(70000, 99);
    std::vector<Candidate> pool;
    for (int i = 0; i < 150; ++i) {
        const std::string name = std::string("f").append(std::to_string(i)).append(".bin");
        // Of ten shapes, 0 is a vanished file, 1 to 3 share one beginning, and the other six are
        // filled from one of four seeds.
        const int shape = static_cast<int>(random() % 10);
        // Only four sizes occur: 100000, 104096, 108192 and 112288 bytes. With 150 files each size
        // gets many members, so grouping by size alone decides little.
        const int64_t size = 100000 + static_cast<int64_t>(random() % 4) * 4096;
        if (shape == 0) {
            pool.push_back(vanishedMember(tree.path(name), size));
            continue;
        }
        if (shape <= 3) {
            // Same first 64 KiB as others of its size, one of a few endings.
            tree.writeText(name, sharedBeginning + patternBytes(static_cast<size_t>(size) - 70000, random() % 3));
        } else {
            tree.writeFile(name, size, random() % 4);
        }
        pool.push_back(poolMember(tree, name, static_cast<double>(random() % 5)));
    }
    const auto expected = sequentialDuplicates(pool);
    // Guards against a comparison of nearly empty lists, which would agree without proving much.
    ASSERT_GT(expected.size(), 20u);
    EXPECT_EQ(urlsAndKeys(findDuplicates(pool, nullptr)), urlsAndKeys(expected));
    // The same search once more, since an order that depended on how the threads finish could
    // differ from one run to the next.
    EXPECT_EQ(urlsAndKeys(findDuplicates(pool, nullptr)), urlsAndKeys(expected));

    // Digests computed while the pool was still being gathered, all of them
    // or some (a digest known for one member of a set and not for another).
    PoolDigests early(nullptr);
    for (const Candidate& member : pool) early.added(member.url, member.stamp.logicalSize);
    EXPECT_EQ(urlsAndKeys(findDuplicates(pool, nullptr, early.finish())), urlsAndKeys(expected));
    KnownDigests all;
    for (const Candidate& member : pool) {
        // One entry is added per member even when there is no digest, so index i always belongs to
        // pool[i].
        all.partial.emplace_back(contentDigest(member.url, partialDigestLimit, false));
        all.whole.emplace_back(contentDigest(member.url, 0, true));
    }
    EXPECT_EQ(urlsAndKeys(findDuplicates(pool, nullptr, all)), urlsAndKeys(expected));
    for (int round = 0; round < 3; ++round) {
        KnownDigests some = all;
        for (size_t i = 0; i < pool.size(); ++i) {
            // Partial and whole digests are forgotten independently, so a member may have both,
            // one or none. The result must not depend on which of them are known.
            if (random() % 2) some.partial[i].reset();
            if (random() % 2) some.whole[i].reset();
        }
        // The lists of partial and whole digests now differ in length. A member past the end of a
        // list must count as one whose digest is unknown.
        some.partial.resize(pool.size() - 10);  // the last members came after the walk
        EXPECT_EQ(urlsAndKeys(findDuplicates(pool, nullptr, some)), urlsAndKeys(expected)) << round;
    }
}

// What the walk's digests claim must hold: a whole digest known only for
// files read to their end, and each one the file's own.
TEST(PoolDigests, WholeDigestsKnownEarlyAreThoseOfTheFiles) {
    FixtureTree tree;
    const std::string beginning = patternBytes(70000, 5);
    // The content is 270000 bytes, and its first 70000 reach past the 65536 of the partial digest.
    // The first of the late files has this same size and beginning, so it can be told apart only
    // by what follows.
    const std::string same = beginning + patternBytes(200000, 1);
    const std::vector<std::pair<const char*, std::string>> files = {
        {"pair1.bin", same},                                  // an identical pair
        {"pair2.bin", same},
        {"third.bin", same},                                  // joins the pair later
        {"late1.bin", beginning + patternBytes(200000, 2)},   // a pair that differs after the beginning
        {"late2.bin", beginning + patternBytes(200000, 3) + "x"},
        {"other.bin", patternBytes(300000, 4)},               // alone in its size
    };
    std::vector<Candidate> pool;
    for (const auto& [name, content] : files) {
        tree.writeText(name, content);
        pool.push_back(poolMember(tree, name, 1));
    }
    // The digests are computed on their own threads: the walk is given
    // longer each round until the identical pair's digests are known.
    KnownDigests known;
    // The time doubles from 10 ms up to 10240 ms, which is eleven rounds and about 20 s of waiting
    // in all. A fast machine leaves after the first rounds.
    for (auto walkTime = std::chrono::milliseconds(10); walkTime < std::chrono::seconds(20); walkTime *= 2) {
        PoolDigests early(nullptr);
        for (const Candidate& member : pool) early.added(member.url, member.stamp.logicalSize);
        std::this_thread::sleep_for(walkTime);
        known = early.finish();
        if (known.whole[0] && known.whole[1]) break;
    }
    ASSERT_EQ(known.whole.size(), pool.size());
    // Fails when even the longest round did not yield both digests.
    ASSERT_TRUE(known.whole[0] && known.whole[1]);
    for (size_t i = 0; i < pool.size(); ++i) {
        // Whether the other members are known depends on timing, so an unknown digest is accepted
        // here but a wrong one is not.
        if (known.whole[i]) {
            EXPECT_EQ(*known.whole[i], contentDigest(pool[i].url, 0, true)) << pool[i].url;
        }
    }
    // No other file has this size, so it can have no duplicate and must not be read to its end.
    EXPECT_FALSE(known.whole[5]);
    EXPECT_EQ(urlsAndKeys(findDuplicates(pool, nullptr, known)), urlsAndKeys(findDuplicates(pool, nullptr)));
}

TEST(FindDuplicates, FilesThatPartWaysLateSplitIntoTheirOwnSets) {
    // Larger than one comparison read, so sets split in the middle of a file.
    FixtureTree tree;
    const std::string content = patternBytes(900000, 7);
    auto changedAt = [&](size_t offset) {
        std::string changed = content;
        // The exclusive or with a nonzero value always changes the byte, whatever the pattern put
        // there, and the change is made to a copy so that the original content stays as it is.
        changed[offset] = static_cast<char>(changed[offset] ^ 0x5a);
        return changed;
    };
    tree.writeText("a1.bin", content);
    tree.writeText("a2.bin", content);
    // Offset 899999 is the very last byte of the 900000, so this file leaves the first set only at
    // the end of the reading.
    tree.writeText("late.bin", changedAt(899999));
    tree.writeText("b1.bin", changedAt(300000));
    tree.writeText("b2.bin", changedAt(300000));
    std::vector<Candidate> pool;
    double days = 10;
    // The ages fall from 10 to 6 days along the list, so pool order and oldest-first order are the
    // same here.
    for (const char* name : {"a1.bin", "late.bin", "b1.bin", "a2.bin", "b2.bin"}) pool.push_back(poolMember(tree, name, days--));

    const std::string a = *contentDigest(tree.path("a1.bin"), 0, true);
    const std::string b = *contentDigest(tree.path("b1.bin"), 0, true);
    // The file with the changed last byte matches no other and is left out. The sets follow the
    // order of their first members in the pool, although their members are interleaved there.
    EXPECT_EQ(urlsAndKeys(findDuplicates(pool, nullptr)),
              (std::vector<std::pair<std::string, std::string>>{{tree.path("a1.bin"), a},
                                                                {tree.path("a2.bin"), a},
                                                                {tree.path("b1.bin"), b},
                                                                {tree.path("b2.bin"), b}}));
}

// ---- findVersions

using VersionMap = std::map<std::string, std::vector<Candidate>>;

// The file is written first because the member's stamp is taken from it, and the content must not
// be empty, as an empty file has no stamp. The key is derived from the path, so tests file the
// member under that same key.
Candidate versionMember(FixtureTree& tree, const std::string& relative, const std::string& content) {
    tree.writeText(relative, content);
    Candidate member = poolMember(tree, relative, 1, Category::versions);
    member.duplicateKey = versionKey(member.url);
    return member;
}

TEST(FindVersions, DifferentStatesOfOneDocumentAreVersions) {
    FixtureTree tree;
    VersionMap map;
    map["report|docx"] = {versionMember(tree, "Docs/Report.docx", "first draft"),
                          versionMember(tree, "Docs/Report (2).docx", "second draft, longer"),
                          versionMember(tree, "Old/report final.docx", "final")};
    // A single member has nothing to be a version of, so this list must not appear in the result.
    map["alone|txt"] = {versionMember(tree, "Docs/alone.txt", "only one")};
    const auto found = findVersions(map, nullptr);
    EXPECT_EQ(urlsAndKeys(found), (std::vector<std::pair<std::string, std::string>>{
                                      {tree.path("Docs/Report.docx"), "report|docx"},
                                      {tree.path("Docs/Report (2).docx"), "report|docx"},
                                      {tree.path("Old/report final.docx"), "report|docx"}}));
    for (const Candidate& file : found) EXPECT_EQ(file.category, Category::versions);
}

TEST(FindVersions, ListsThatAreNotVersions) {
    FixtureTree tree;
    // Exactly the length the partial digest covers. The two tails added below have equal lengths,
    // so size and partial digest both agree.
    const std::string beginning = patternBytes(65536, 1);
    VersionMap map;
    // Equal size and equal first 64 KiB: not versions, however the tails differ.
    map["plan|pdf"] = {versionMember(tree, "a/plan.pdf", beginning + "tail one"),
                       versionMember(tree, "b/plan v2.pdf", beginning + "tail two")};
    // One name apart from case in one folder.
    map["photo|jpg"] = {versionMember(tree, "Pics/Photo.jpg", "one"),
                        versionMember(tree, "Pics/photo.JPG", "two, longer")};
    // More than eight.
    for (int i = 1; i <= 9; ++i) {
        // The sizes run from 1 to 9 bytes and so all differ, which leaves the number of members as
        // the only reason to refuse the list.
        map["notes|txt"].push_back(versionMember(tree, "n/notes " + std::to_string(i) + ".txt", std::string(i, 'x')));
    }
    EXPECT_TRUE(findVersions(map, nullptr).empty());

    // Eight is still a list.
    map["notes|txt"].pop_back();
    // Nine members less one. The other two lists are still in the map and still add nothing, so
    // the count is exactly eight.
    EXPECT_EQ(findVersions(map, nullptr).size(), 8u);
}

TEST(FindVersions, UnreadableMembersAreComparedByPath) {
    FixtureTree tree;
    VersionMap map;
    map["memo|txt"] = {vanishedMember(tree.path("memo.txt"), 10, Category::versions),
                       vanishedMember(tree.path("memo copy.txt"), 10, Category::versions)};
    // Both members claim 10 bytes and neither can be read. If two failed digests counted as equal,
    // they would pass for the same state and the list would be dropped.
    const auto found = findVersions(map, nullptr);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].duplicateKey, "memo|txt");
}

TEST(FindVersions, CancellationGivesNothing) {
    FixtureTree tree;
    VersionMap map;
    map["report|docx"] = {versionMember(tree, "Report.docx", "one"), versionMember(tree, "Report 2.docx", "two!")};
    // Shows that the two files do form a list, so that the empty result below can only come from
    // the flag.
    ASSERT_EQ(findVersions(map, nullptr).size(), 2u);
    EXPECT_TRUE(findVersions(map, cancelledFlag().get()).empty());
}

}  // namespace
}  // namespace sparvel
