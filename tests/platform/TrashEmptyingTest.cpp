/*
 * Checks counting and emptying of trash folders against real files, links and permission bits laid
 * out in a FixtureTree. A test builds one or more trashes, hands their absolute paths to
 * countItems or emptyAll, then looks at the disk to see what went and what stayed. Cases that
 * depend on permission bits run through emptyingAsOrdinaryUser, because root is not held back by
 * them. The descriptor limit case runs in a forked child, so that the lowered limit does not stick
 * to the test process. Both helpers turn the outcome into text, with "no failure" standing for
 * success.
 */
#include "TrashEmptying.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "FixtureTree.h"

namespace sparvel::TrashEmptying {
namespace {

using testing::FixtureTree;

// Uses lstat so that a link counts as present even when its target is missing. Any lstat error,
// not just a missing file, reads as absent.
bool isThere(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Dot names are counted too; only "." and ".." are left out by the iterator. A missing folder
// throws instead of giving 0, so a vanished files/ cannot pass for an emptied one.
size_t entriesIn(const std::string& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

// A trashed item: its entry in files/ and its info file.
void trashFile(FixtureTree& tree, const std::string& trash, const std::string& name, int64_t size = 4096) {
    tree.writeFile(trash + "/files/" + name, size);
    tree.writeText(trash + "/info/" + name + ".trashinfo", "[Trash Info]\nPath=/x\nDeletionDate=2026-01-01T00:00:00\n");
}

// Writes the info file alone, for entries that trashFile cannot make, such as folders and links.
void trashInfo(FixtureTree& tree, const std::string& trash, const std::string& name) {
    tree.writeText(trash + "/info/" + name + ".trashinfo", "[Trash Info]\nPath=/x\nDeletionDate=2026-01-01T00:00:00\n");
}

TEST(TrashEmptying, CountsEveryEntryOfEveryTrashDotNamesIncluded) {
    FixtureTree tree;
    trashFile(tree, "home", "report.pdf");
    trashFile(tree, "home", ".hidden");
    tree.writeFile("home/files/album/deep/photo.jpg", 100);  // a folder is one item, whatever it holds
    trashInfo(tree, "home", "album");
    // Has no info file and no target, yet must count: the number comes from the entries in files/.
    tree.symlink("/nonexistent", "home/files/dangling");
    trashFile(tree, "mount/.Trash-1000", "notes.txt");
    tree.makeDir("bare");  // a trash without files/ holds nothing

    // home gives 4 (report.pdf, .hidden, album, dangling), the mount's trash gives 1 and bare
    // gives 0, which makes 5.
    const auto counted = countItems({tree.path("home"), tree.path("mount/.Trash-1000"), tree.path("bare")});
    ASSERT_TRUE(std::holds_alternative<int64_t>(counted));
    EXPECT_EQ(std::get<int64_t>(counted), 5);

    const auto none = countItems({});
    ASSERT_TRUE(std::holds_alternative<int64_t>(none));
    EXPECT_EQ(std::get<int64_t>(none), 0);
}

TEST(TrashEmptying, CountFailsWhenFilesIsNotAFolder) {
    FixtureTree tree;
    // A missing files/ counts as zero, but a regular file in its place is an error, and the
    // message must name that path.
    tree.writeText("odd/files", "not a folder");
    const auto counted = countItems({tree.path("odd")});
    ASSERT_TRUE(std::holds_alternative<Failure>(counted));
    EXPECT_NE(std::get<Failure>(counted).message.find(tree.path("odd/files")), std::string::npos);
}

TEST(TrashEmptying, EmptiesEntriesAndInfoFilesWithoutFollowingLinks) {
    FixtureTree tree;
    const std::string outside = tree.writeFile("outside/keep/precious.txt", 5000);
    trashFile(tree, "trash", "report.pdf");
    trashFile(tree, "trash", ".dotfile");
    tree.writeFile("trash/files/project/src/.git/objects/ab/cdef", 300);
    tree.writeFile("trash/files/project/README", 10);
    // One link sits inside a folder that is deleted recursively, and the other, shortcut, is a
    // direct entry of files/. Both must be removed as links, leaving what they point to.
    tree.symlink(tree.path("outside/keep"), "trash/files/project/link-to-outside");
    trashInfo(tree, "trash", "project");
    tree.symlink(tree.path("outside"), "trash/files/shortcut");
    trashInfo(tree, "trash", "shortcut");
    tree.writeText("trash/directorysizes", "4096 1700000000 project\n");
    trashFile(tree, "second", "other.bin");

    EXPECT_EQ(emptyAll({tree.path("trash"), tree.path("second")}), std::nullopt);

    for (const std::string trash : {"trash", "second"}) {
        EXPECT_EQ(entriesIn(tree.path(trash + "/files")), 0u) << trash;
        EXPECT_EQ(entriesIn(tree.path(trash + "/info")), 0u) << trash;
    }
    EXPECT_FALSE(isThere(tree.path("trash/directorysizes")));
    EXPECT_TRUE(isThere(outside));
    EXPECT_TRUE(isThere(tree.path("outside/keep")));
}

// Covers an entry without an info/ folder, a trash that is already empty and a trash that does not
// exist. Emptying has nothing to remove there, so none of them may turn the result into a failure.
TEST(TrashEmptying, MissingPartsAreNotErrors) {
    FixtureTree tree;
    trashFile(tree, "trash", "a");
    tree.makeDir("no-info/files");
    tree.writeFile("no-info/files/b", 10);
    tree.makeDir("empty/files");
    tree.makeDir("empty/info");
    EXPECT_EQ(emptyAll({tree.path("trash"), tree.path("no-info"), tree.path("empty"), tree.path("gone")}),
              std::nullopt);
    EXPECT_EQ(entriesIn(tree.path("trash/files")), 0u);
    EXPECT_EQ(entriesIn(tree.path("no-info/files")), 0u);
}

// The failure message of emptying `trash` as an ordinary user, or "no failure".
std::string emptyingAsOrdinaryUser(FixtureTree& tree, const std::string& trash) {
    const auto answer = testing::answerAsOrdinaryUser(tree, [&] {
        const auto failure = emptyAll({trash});
        return failure ? failure->message : std::string("no failure");
    });
    // The fallback text differs from "no failure" and holds no "Permission denied", so a run that
    // never happened cannot pass a test.
    return answer.value_or("could not run as an ordinary user");
}

TEST(TrashEmptying, AnEntryThatCannotGoKeepsItsInfoFileAndTheRestIsStillEmptied) {
    FixtureTree tree;
    trashFile(tree, "trash", "first");
    tree.writeFile("trash/files/locked/inner.txt", 100);
    trashInfo(tree, "trash", "locked");
    trashFile(tree, "trash", "last");
    tree.writeText("trash/directorysizes", "");
    tree.chmod("trash/files/locked", 0300);  // cannot be read, so its content cannot be listed

    const std::string answer = emptyingAsOrdinaryUser(tree, tree.path("trash"));
    // Gives the owner read permission back, so that later walks over the tree can list the folder
    // again.
    tree.chmod("trash/files/locked", 0700);

    EXPECT_NE(answer.find("“" + tree.path("trash/files/locked") + "”"), std::string::npos) << answer;
    EXPECT_NE(answer.find("Permission denied"), std::string::npos) << answer;
    EXPECT_TRUE(isThere(tree.path("trash/files/locked/inner.txt")));
    // An item that stays needs its info file to remain restorable, so the info file may go only
    // once the entry has gone.
    EXPECT_TRUE(isThere(tree.path("trash/info/locked.trashinfo")));
    for (const std::string name : {"first", "last"}) {
        EXPECT_FALSE(isThere(tree.path("trash/files/" + name))) << name;
        EXPECT_FALSE(isThere(tree.path("trash/info/" + name + ".trashinfo"))) << name;
    }
    // The size cache is removed even though one entry stayed behind.
    EXPECT_FALSE(isThere(tree.path("trash/directorysizes")));
}

// Removing an entry needs write permission on the folder holding it, and 0555 grants none.
// Emptying must therefore change the mode of folders the user owns before it can delete their
// content.
TEST(TrashEmptying, ReadOnlyFoldersOfTheUsersOwnAreEmptiedToo) {
    FixtureTree tree;
    tree.writeFile("trash/files/gomod/example.com/lib@v1.0.0/lib.go", 100);
    tree.writeFile("trash/files/gomod/example.com/lib@v1.0.0/internal/x.go", 100);
    trashInfo(tree, "trash", "gomod");
    for (const char* folder : {"gomod/example.com/lib@v1.0.0/internal", "gomod/example.com/lib@v1.0.0",
                               "gomod/example.com", "gomod"})
        tree.chmod(std::string("trash/files/") + folder, 0555);

    const std::string answer = emptyingAsOrdinaryUser(tree, tree.path("trash"));
    EXPECT_EQ(answer, "no failure");
    EXPECT_EQ(entriesIn(tree.path("trash/files")), 0u);
    EXPECT_EQ(entriesIn(tree.path("trash/info")), 0u);
}

// The suffix .trashinfo takes 10 bytes: 245 + 10 = 255 just fits, while 246 + 10 = 256 does not.
// Looking up such a name fails as too long instead of as missing, and that has to count as no info
// file too.
TEST(TrashEmptying, EntriesWhoseInfoFileCannotExistAreNoFailure) {
    FixtureTree tree;
    // NAME.trashinfo would be longer than a file name may be, from 246 bytes of NAME on.
    for (const size_t length : {245u, 246u, 250u, 255u}) tree.writeFile("trash/files/" + std::string(length, 'n'), 10);
    tree.makeDir("trash/info");
    trashFile(tree, "trash", "short");
    EXPECT_EQ(emptyAll({tree.path("trash")}), std::nullopt);
    EXPECT_EQ(entriesIn(tree.path("trash/files")), 0u);
    EXPECT_EQ(entriesIn(tree.path("trash/info")), 0u);
}

TEST(TrashEmptying, FoldersOfTheUsersOwnWithoutAnyPermissionAreEmptiedToo) {
    FixtureTree tree;
    tree.writeFile("trash/files/sealed/inner/file.txt", 100);
    tree.writeFile("trash/files/sealed/other.txt", 100);
    trashInfo(tree, "trash", "sealed");
    tree.writeFile("trash/files/searchOnly/file.txt", 100);
    trashInfo(tree, "trash", "searchOnly");
    // The inner folder is changed first, because an ordinary user could no longer reach it once
    // sealed has lost its search permission.
    tree.chmod("trash/files/sealed/inner", 0000);
    tree.chmod("trash/files/sealed", 0000);
    tree.chmod("trash/files/searchOnly", 0100);

    const std::string answer = emptyingAsOrdinaryUser(tree, tree.path("trash"));
    EXPECT_EQ(answer, "no failure");
    EXPECT_EQ(entriesIn(tree.path("trash/files")), 0u);
    EXPECT_EQ(entriesIn(tree.path("trash/info")), 0u);
}

// Empties `trash` in a child process allowed `openFiles` descriptors; the
// failure message, or "no failure".
std::string emptyingWithFewDescriptors(const std::string& trash, rlim_t openFiles) {
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    // The child leaves through _exit, so destructors do not run in it and the FixtureTree it
    // shares with the parent is not torn down twice.
    if (child == 0) {
        ::close(channel[0]);
        // Sets the soft and the hard limit alike; only the child is affected.
        const rlimit limit{openFiles, openFiles};
        const auto failure = ::setrlimit(RLIMIT_NOFILE, &limit) == 0 ? emptyAll({trash}) : Failure{"no limit"};
        const std::string text = failure ? failure->message : "no failure";
        const bool passed = ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(passed ? 0 : 1);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    // Reads until the child's end of the pipe closes. This works only because the parent has
    // closed its own write end, which would otherwise hold off the end of input for ever. Reading
    // comes before waitpid so that a long message cannot block the child on a full pipe.
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, count);
    ::close(channel[0]);
    int status = 0;
    // A failed fork also ends up here, after a read that finds the pipe already at its end.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child failed";
    return text;
}

// With 1500 nested folders and 1024 descriptors, a walk that keeps one descriptor open for each
// level runs out before it reaches the bottom.
TEST(TrashEmptying, FoldersDeeperThanTheDescriptorLimitAreEmptied) {
    FixtureTree tree;
    constexpr int depth = 1500;
    tree.makeDir("trash/files/deep");
    trashInfo(tree, "trash", "deep");
    // Builds the chain relative to the current folder's descriptor, so no long path is needed and
    // no more than two of these descriptors are open at a time.
    int folder = ::open(tree.path("trash/files/deep").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    for (int level = 0; level < depth; ++level) {
        const char* name = "d";
        ASSERT_EQ(::mkdirat(folder, name, 0700), 0);
        const int file = ::openat(folder, "file", O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(file, 0);
        ::close(file);
        // The next folder is opened before the current one is closed, since its name is resolved
        // relative to the current one.
        const int next = ::openat(folder, name, O_RDONLY | O_DIRECTORY);
        ::close(folder);
        folder = next;
        ASSERT_GE(folder, 0);
    }
    ::close(folder);

    EXPECT_EQ(emptyingWithFewDescriptors(tree.path("trash"), 1024), "no failure");
    EXPECT_EQ(entriesIn(tree.path("trash/files")), 0u);
    EXPECT_EQ(entriesIn(tree.path("trash/info")), 0u);
}

}  // namespace
}  // namespace sparvel::TrashEmptying
