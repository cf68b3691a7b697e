/*
 * Checks that a file's stamp repeats what lstat says about the file, and that two stamps can tell
 * whether the file changed in between. The tests that need files build them in a fresh fixture
 * tree and hold fileStamp against a direct lstat or a second stamp; the last one fills stamps by
 * hand and touches no disk. The second argument of fileStamp decides whether a file with several
 * hard links gets a stamp at all.
 */
#include "FileStamp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FixtureTree.h"

namespace sparvel {
namespace {

using testing::FixtureTree;

TEST(FileStamp, RegularFileCarriesItsLstatFacts) {
    FixtureTree tree;
    const std::string file = tree.writeFile("a.bin", 5000, 1);
    tree.setAge("a.bin", 3.5);

    const auto stamp = fileStamp(file, false);
    ASSERT_TRUE(stamp);
    struct stat info {};
    ASSERT_EQ(::lstat(file.c_str(), &info), 0);
    EXPECT_EQ(stamp->device, static_cast<int64_t>(info.st_dev));
    EXPECT_EQ(stamp->inode, info.st_ino);
    EXPECT_EQ(stamp->linkCount, 1u);
    // Seconds and nanoseconds both count, so a stamp cut to whole seconds would not match.
    EXPECT_EQ(stamp->modified, (PosixTime{info.st_mtim.tv_sec, info.st_mtim.tv_nsec}));
    EXPECT_EQ(stamp->changed, (PosixTime{info.st_ctim.tv_sec, info.st_ctim.tv_nsec}));
    EXPECT_EQ(stamp->logicalSize, 5000);
    // Allocation is counted in 512-byte blocks, whatever the logical size.
    EXPECT_EQ(stamp->allocated, static_cast<int64_t>(info.st_blocks) * 512);
    EXPECT_GE(stamp->allocated, 5000);
    EXPECT_EQ(stamp->allocated % 512, 0);
}

TEST(FileStamp, AllocatedCountsBlocksNotTheLogicalSize) {
    FixtureTree tree;
    // 4,096 written bytes in a file of 1,000,000: the rest is a hole with no blocks.
    const std::string file = tree.writeText("sparse.bin", std::string(4096, 'x'));
    ASSERT_EQ(::truncate(file.c_str(), 1000000), 0);
    struct stat info {};
    ASSERT_EQ(::lstat(file.c_str(), &info), 0);
    // Where the hole is filled with real blocks, the allocation reaches the logical size and the
    // last expectation could not hold.
    if (info.st_blocks * 512 >= 1000000) GTEST_SKIP() << "this file system does not keep holes";

    const auto stamp = fileStamp(file, false);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->logicalSize, 1000000);
    EXPECT_EQ(stamp->allocated, static_cast<int64_t>(info.st_blocks) * 512);
    EXPECT_LT(stamp->allocated, stamp->logicalSize);
}

TEST(FileStamp, HardLinkedFileIsStampedOnlyWhenAllowed) {
    FixtureTree tree;
    const std::string file = tree.writeFile("a.bin", 4096, 1);
    tree.hardlink("a.bin", "b.bin");

    // The link count belongs to the inode, so both names are refused, not just the one added
    // later.
    EXPECT_FALSE(fileStamp(file, false));
    EXPECT_FALSE(fileStamp(tree.path("b.bin"), false));
    const auto stamp = fileStamp(file, true);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->linkCount, 2u);
    // Two names of one inode give equal stamps, since a stamp holds nothing taken from the path.
    EXPECT_EQ(fileStamp(tree.path("b.bin"), true), stamp);
}

TEST(FileStamp, OnlyRegularFilesWithBlocksHaveStamps) {
    FixtureTree tree;
    tree.writeFile("target.bin", 4096, 1);
    tree.symlink(tree.path("target.bin"), "link.bin");
    tree.writeText("empty.txt", "");
    tree.makeDir("folder");
    ASSERT_EQ(::mkfifo(tree.path("pipe").c_str(), 0600), 0);

    // The link points to a file that does get a stamp, so following it would show up here.
    // Allowing hard links must not let any of these in.
    for (const char* name : {"link.bin", "empty.txt", "folder", "pipe", "missing.bin"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fileStamp(tree.path(name), true));
        EXPECT_FALSE(fileStamp(tree.path(name), false));
    }
    EXPECT_TRUE(fileStamp(tree.path("target.bin"), false));
}

TEST(FileStamp, ChangedFileGivesAnUnequalStamp) {
    FixtureTree tree;
    const std::string file = tree.writeFile("a.bin", 4096, 1);
    tree.setAge("a.bin", 10);
    const auto before = fileStamp(file, false);
    tree.setAge("a.bin", 2);
    const auto after = fileStamp(file, false);
    ASSERT_TRUE(before && after);
    // Only the age was set anew, so the stamps differ by their times while the inode stays the
    // same.
    EXPECT_NE(before, after);
    EXPECT_EQ(before->inode, after->inode);
}

TEST(FileStamp, TheUnchangedCheckComparesAllButTheAllocatedBlocks) {
    FileStamp scanned;
    scanned.device = 3;
    scanned.inode = 77;
    scanned.linkCount = 1;
    scanned.modified = {1'700'000'000, 5};
    scanned.changed = {1'700'000'100, 6};
    scanned.logicalSize = 120'000'000;
    scanned.allocated = 234'376 * 512;

    FileStamp writtenBack = scanned;
    // Eight blocks more than scanned, 4096 bytes, with every other field equal.
    writtenBack.allocated = 234'384 * 512;
    EXPECT_TRUE(unchangedSince(scanned, scanned));
    EXPECT_TRUE(unchangedSince(scanned, writtenBack)) << "blocks allocated at write-back are no change";

    const struct {
        const char* what;
        void (*change)(FileStamp&);
    } changes[] = {
        {"device", [](FileStamp& s) { s.device += 1; }},
        {"inode", [](FileStamp& s) { s.inode += 1; }},
        {"link count", [](FileStamp& s) { s.linkCount = 2; }},
        {"modification seconds", [](FileStamp& s) { s.modified.seconds += 1; }},
        {"modification nanoseconds", [](FileStamp& s) { s.modified.nanoseconds += 1; }},
        {"status change seconds", [](FileStamp& s) { s.changed.seconds += 1; }},
        {"status change nanoseconds", [](FileStamp& s) { s.changed.nanoseconds += 1; }},
        {"size", [](FileStamp& s) { s.logicalSize -= 1; }},
    };
    for (const auto& c : changes) {
        // Starting from the stamp with the larger allocation shows that the ignored field does not
        // hide a real change in another one.
        FileStamp fresh = writtenBack;
        c.change(fresh);
        EXPECT_FALSE(unchangedSince(scanned, fresh)) << c.what;
    }
}

}  // namespace
}  // namespace sparvel
