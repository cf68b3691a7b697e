/*
 * Exercises moving scanned files into an XDG trash and deleting items already in it, under the
 * rule that a file is touched only while it still matches the stamp taken at the scan. A test
 * writes a file, makes a Candidate with scanned(), alters the file or the stamp, then runs the
 * operation and inspects both its result and the files/ and info/ folders. One table of changes
 * serves moving and deleting, so both must refuse the same cases. Two global hooks let a test act
 * at the last moment before the rename, or between a deletion and the tidying of emptied folders;
 * they stay set until cleared.
 */
#include "SafeRemoval.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "FixtureTree.h"
#include "ScopedVariable.h"
#include "TrashFixture.h"
#include "Trash.h"

namespace sparvel {
namespace {

namespace fs = std::filesystem;
using namespace sparvel::testing;

// The candidate a scan would have made of the file at `path` just now.
Candidate scanned(const std::string& path, Category category = Category::large) {
    Candidate candidate;
    candidate.url = path;
    candidate.category = category;
    const auto stamp = fileStamp(path, true);
    // A missing stamp is reported but does not stop the helper, and the candidate then keeps its
    // default stamp.
    EXPECT_TRUE(stamp) << path;
    if (stamp) candidate.stamp = *stamp;
    return candidate;
}

// Appending keeps the inode and grows the size by one, for example from 8192 to 8193. The
// temporary stream closes at the end of the statement, so the byte is written before the function
// returns.
void appendByte(const std::string& path) { std::ofstream(path, std::ios::app | std::ios::binary) << 'x'; }

// Gives a file a new inode at the same path, with the same size.
void replaceByCopy(const std::string& path) {
    // The copy exists beside the original until the rename, so the two inodes are in use together
    // and must differ. Deleting first could let the file system hand the same inode out again.
    const std::string copy = path + ".copy";
    fs::copy_file(path, copy);
    fs::rename(copy, path);
}

// Swaps the file's folder for a link to a copy of that folder: the path now
// reaches the file only through a symbolic link.
void replaceParentByLink(FixtureTree& tree, const std::string& folder) {
    // The rename must come first to free the name for the link. The file keeps its inode, size and
    // modification time, so the route to it is what has changed.
    fs::rename(tree.path(folder), tree.path(folder + ".moved"));
    tree.symlink(tree.path(folder + ".moved"), folder);
}

// One way a file can stop being the scanned one; it changes the file at `path`.
struct Change {
    // Also becomes part of a folder name, "case " followed by this text, so it must be unique
    // within its table and hold no slash.
    const char* what;
    // May alter the file or the candidate. The device case changes the stamp, since a test cannot
    // count on a second file system. The folder is relative to the tree, as the parent swap needs.
    std::function<void(FixtureTree&, Candidate&, const std::string& folder)> apply;
};

// The cases are shared by the move and the deletion tests, so a new entry here tests both. The
// short sleep before chmod gives the status change time room to differ from the stamped one where
// the file system's clock ticks coarsely.
std::vector<Change> changesAfterTheScan() {
    return {
        {"hard link at scan time",
         [](FixtureTree& tree, Candidate& c, const std::string&) {
             ::link(c.url.c_str(), (c.url + ".link").c_str());
             // Stamped again while the second link exists, so the stamp records two links. The
             // link is then removed, and the refusal has to come from the recorded count, although
             // the file has a single link by the time of the move.
             c = scanned(c.url, c.category);
             fs::remove(c.url + ".link");
             (void)tree;
         }},
        {"hard link made after the scan",
         [](FixtureTree&, Candidate& c, const std::string&) { ::link(c.url.c_str(), (c.url + ".link").c_str()); }},
        {"size changed", [](FixtureTree&, Candidate& c, const std::string&) { appendByte(c.url); }},
        {"modification time changed",
         [](FixtureTree&, Candidate& c, const std::string&) {
             // UTIME_OMIT leaves the access time alone, and the modification time goes back 1000
             // seconds. Size and content stay as they were.
             const timespec times[2] = {{0, UTIME_OMIT}, {c.stamp.modified.seconds - 1000, 0}};
             ::utimensat(AT_FDCWD, c.url.c_str(), times, AT_SYMLINK_NOFOLLOW);
         }},
        {"status change time changed",
         [](FixtureTree&, Candidate& c, const std::string&) {
             ::usleep(10000);
             ::chmod(c.url.c_str(), 0600);
         }},
        {"inode differs", [](FixtureTree&, Candidate& c, const std::string&) { replaceByCopy(c.url); }},
        {"device differs", [](FixtureTree&, Candidate& c, const std::string&) { c.stamp.device += 1; }},
        {"parent replaced by a symbolic link",
         [](FixtureTree& tree, Candidate&, const std::string& folder) { replaceParentByLink(tree, folder); }},
    };
}

class SafeRemovalTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Both hooks are cleared after a test because their lambdas can capture the fixture or
        // test locals by reference; a hook left behind would run in a later test with dangling
        // references.
        Trash::setBeforeRenameHookForTesting({});
        setBeforeTidyingHookForTesting({});
    }
    std::string trashFiles() const { return trash.files(); }
    std::string trashInfo() const { return trash.info(); }
    std::string home() const { return tree.root(); }

    FixtureTree tree;
    // Built from the tree, so it must be declared after it. The tests below spell out its folders
    // as data/Trash/files and data/Trash/info within that tree.
    TrashFixture trash{tree};
};

TEST_F(SafeRemovalTest, MovesUnchangedFilesAndReportsTheirIds) {
    const auto plain = scanned(tree.writeFile("docs/a.txt", 5000, 1), Category::old);
    const auto copy = scanned(tree.writeFile("docs/b.txt", 5000, 2), Category::duplicates);
    const auto version = scanned(tree.writeFile("docs/c v2.txt", 5000, 3), Category::versions);
    const auto result = moveToTrash({plain, copy, version}, home());
    EXPECT_TRUE(result.failed.empty());
    // The result holds identifiers rather than paths: the plain path for an old file, "dup:"
    // before a duplicate's path and "ver:" before a version's.
    EXPECT_EQ(result.removed, (std::unordered_set<std::string>{plain.url, "dup:" + copy.url, "ver:" + version.url}));
    EXPECT_EQ(sortedNames(trashFiles()), (std::vector<std::string>{"a.txt", "b.txt", "c v2.txt"}));
    EXPECT_EQ(sortedNames(trashInfo()).size(), 3u);
    EXPECT_FALSE(pathExists(plain.url));
}

TEST_F(SafeRemovalTest, EveryChangeAfterTheScanRefusesTheMove) {
    for (const auto& change : changesAfterTheScan()) {
        const std::string folder = std::string("case ") + change.what;
        // A folder of its own keeps the links, copies and moved folders of one case away from the
        // next.
        Candidate candidate = scanned(tree.writeFile(folder + "/file.bin", 8192, 7));
        change.apply(tree, candidate, folder);
        // Read after the change, because the change may alter the content: the size case has one
        // byte more than was scanned. The refusal must leave this changed file as it is.
        const std::string before = fileContent(candidate.url);
        EXPECT_FALSE(trashIfUnchanged(candidate, home())) << change.what;
        // Runs on the same file as the call above, which works because a refusal leaves the file
        // in place.
        const auto result = moveToTrash({candidate}, home());
        EXPECT_TRUE(result.removed.empty()) << change.what;
        EXPECT_EQ(result.failed, std::vector<std::string>{candidate.url}) << change.what;
        EXPECT_EQ(fileContent(candidate.url), before) << change.what;
        EXPECT_TRUE(sortedNames(trashFiles()).empty()) << change.what;
        // A refused move must not leave an info file behind without its trashed file.
        EXPECT_TRUE(sortedNames(trashInfo()).empty()) << change.what;
    }
}

// The file system may allocate a file's blocks after the scan stamped it.
void blocksAllocatedSinceTheScan(Candidate& candidate) { candidate.stamp.allocated -= 4096; }

TEST_F(SafeRemovalTest, AFileWhoseBlocksWereAllocatedAfterTheScanStillMoves) {
    Candidate candidate = scanned(tree.writeFile("docs/fresh.bin", 3 * 4096, 1));
    // The stamp now claims 4096 fewer allocated bytes than the file had when scanned, which looks
    // the same as blocks added later. The other fields still match, so this difference alone must
    // not refuse the move.
    blocksAllocatedSinceTheScan(candidate);
    const auto result = moveToTrash({candidate}, home());
    EXPECT_EQ(result.removed, std::unordered_set<std::string>{candidate.url});
    EXPECT_TRUE(result.failed.empty());
    EXPECT_FALSE(pathExists(candidate.url));
}

TEST_F(SafeRemovalTest, AnotherFileMovedInPlaceGoesBackAndCountsAsNotMoved) {
    const auto candidate = scanned(tree.writeFile("docs/report.pdf", 4096, 1));
    tree.writeText("decoy.pdf", "decoy content");
    // Runs right before the rename, too late for a check made ahead of it, so the decoy is what
    // gets moved. Noticing that takes a look at the file after it has arrived in the trash.
    Trash::setBeforeRenameHookForTesting([&](const std::string& path) {
        fs::rename(tree.path("decoy.pdf"), path);  // the scanned file is replaced at the last moment
    });
    const auto result = moveToTrash({candidate}, home());
    EXPECT_TRUE(result.removed.empty());
    EXPECT_EQ(result.failed, std::vector<std::string>{candidate.url});
    // Going back means that whatever was moved returns to the path. The scanned content was
    // already lost when the decoy replaced it.
    EXPECT_EQ(fileContent(candidate.url), "decoy content");
    EXPECT_TRUE(sortedNames(trashFiles()).empty());
    EXPECT_TRUE(sortedNames(trashInfo()).empty());
}

TEST_F(SafeRemovalTest, AFolderOrLinkMovedInPlaceAlsoGoesBack) {
    const auto candidate = scanned(tree.writeFile("docs/report.pdf", 4096, 1));
    tree.writeText("decoyFolder/keep.txt", "keep");
    Trash::setBeforeRenameHookForTesting([&](const std::string& path) {
        // The file has to go first, since a folder cannot be renamed onto a regular file.
        fs::remove(path);
        fs::rename(tree.path("decoyFolder"), path);
    });
    EXPECT_FALSE(trashIfUnchanged(candidate, home()));
    // The folder returns with its content, so the way back must not assume a regular file.
    EXPECT_EQ(fileContent(candidate.url + "/keep.txt"), "keep");
    EXPECT_TRUE(sortedNames(trashFiles()).empty());
}

TEST_F(SafeRemovalTest, TheSameFileWithoutAStampInTheTrashCountsAsMoved) {
    const auto candidate = scanned(tree.writeFile("docs/emptied.log", 4096, 1));
    // Emptied in place at the last moment: the same file, but no blocks left to stamp.
    Trash::setBeforeRenameHookForTesting([](const std::string& path) { ::truncate(path.c_str(), 0); });
    // Compare the file grown in place further down, which goes back: there a stamp exists and
    // differs, here there is none to compare and the file is still the same one.
    EXPECT_TRUE(trashIfUnchanged(candidate, home()));
    EXPECT_FALSE(pathExists(candidate.url));
    EXPECT_EQ(sortedNames(trashFiles()), std::vector<std::string>{"emptied.log"});
}

// Uses its own tree and variables instead of the fixture, whose trash lies at another place.
TEST(SafeRemovalHome, MovesIntoTheTrashOfTheScannedHomeNotTheProcesses) {
    FixtureTree tree;
    // With the variable unset, the trash falls back to .local/share/Trash under the home that is
    // passed in.
    ScopedVariable data("XDG_DATA_HOME", nullptr);
    // This folder is not created, so the last expectation, that it is still missing, shows that
    // nothing was written for the process's home.
    ScopedVariable processHome("HOME", tree.path("process-home"));
    const auto candidate = scanned(tree.writeFile("home/docs/a.txt", 5000, 1));
    EXPECT_TRUE(trashIfUnchanged(candidate, tree.path("home")));
    EXPECT_EQ(sortedNames(tree.path("home/.local/share/Trash/files")), std::vector<std::string>{"a.txt"});
    EXPECT_FALSE(pathExists(tree.path("process-home")));
}

// Ways the scanned file is replaced at the last moment by another file that
// keeps, or may get back, its inode; `path` is the scanned file's.
struct LastMomentReplacement {
    const char* what;
    // Has the signature of the rename hook, so an entry can be installed as the hook directly.
    std::function<void(const std::string& path)> apply;
};

TEST_F(SafeRemovalTest, AFileThatKeepsOrGetsBackTheInodeButIsAnotherGoesBack) {
    const LastMomentReplacement replacements[] = {
        {"grown in place", [](const std::string& path) { appendByte(path); }},
        {"rewritten in place at the same size",
         [](const std::string& path) { std::ofstream(path, std::ios::binary) << std::string(8192, 'n'); }},
        {"deleted and re-created at the same size and time",
         [](const std::string& path) {
             // The times are saved before the unlink because they are put back on the new file.
             // The file system may reuse the freed inode, so inode, size and modification time can
             // all agree with the stamp. The status change time cannot be set by utimensat, so it
             // still tells the files apart.
             struct stat old {};
             ::lstat(path.c_str(), &old);
             ::unlink(path.c_str());
             std::ofstream(path, std::ios::binary) << std::string(8192, 'n');
             const timespec times[2] = {old.st_atim, old.st_mtim};
             ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
         }},
    };
    for (const auto& replacement : replacements) {
        const std::string folder = std::string("case ") + replacement.what;
        const std::string path = tree.writeFile(folder + "/file.bin", 8192, 7);
        // Ageing comes before the stamp, so the stamp holds the older modification time. A rewrite
        // at the same size then gets a clearly newer one, without waiting for the clock.
        tree.setAge(folder + "/file.bin", 40);
        const auto candidate = scanned(path);
        // Replaces the hook of the previous round; TearDown clears the last one.
        Trash::setBeforeRenameHookForTesting(replacement.apply);
        EXPECT_FALSE(trashIfUnchanged(candidate, home())) << replacement.what;
        EXPECT_TRUE(pathExists(path)) << replacement.what << ": the other file goes back";
        EXPECT_TRUE(sortedNames(trashFiles()).empty()) << replacement.what;
        EXPECT_TRUE(sortedNames(trashInfo()).empty()) << replacement.what;
    }
}

TEST_F(SafeRemovalTest, EmptyInputsGiveEmptyResults) {
    const auto moved = moveToTrash({}, home());
    EXPECT_TRUE(moved.removed.empty() && moved.failed.empty());
    // The tree's root exists, so this empty result is due to the empty input and not to a trash
    // that cannot be resolved.
    const auto deleted = deleteFromTrash({}, tree.root());
    EXPECT_TRUE(deleted.deleted.empty() && deleted.failed.empty());
}

TEST_F(SafeRemovalTest, ManyFilesMoveInParallelEachOnce) {
    std::vector<Candidate> candidates;
    for (int i = 0; i < 64; ++i) candidates.push_back(scanned(tree.writeFile("many/f" + std::to_string(i), 100, i)));
    candidates.push_back(scanned(tree.writeFile("many/changed", 100)));
    // Grows one file from 100 to 101 bytes after its stamp, so the batch contains a refusal that
    // must not hold back the other 64.
    appendByte(candidates.back().url);
    const auto result = moveToTrash(candidates, home());
    EXPECT_EQ(result.removed.size(), 64u);
    EXPECT_EQ(result.failed, std::vector<std::string>{tree.path("many/changed")});
    EXPECT_EQ(sortedNames(trashFiles()).size(), 64u);
    // One info file per moved file also shows that parallel moves did not overwrite each other's
    // entries.
    EXPECT_EQ(sortedNames(trashInfo()).size(), 64u);
}

// Items inside an XDG trash, as the scan finds them in its files/ folder.
class DeleteFromTrashTest : public SafeRemovalTest {
protected:
    // Puts `relative` into the trash as a file manager would, with its info file.
    std::string trashed(const std::string& relative, int64_t size = 4096) {
        const std::string path = tree.writeFile("data/Trash/files/" + relative, size);
        // Info files belong to top-level entries: "A/B/last.bin" gives "A". For "old.zip" find
        // returns npos, and substr then yields the whole name. Two items under one folder write
        // the same info file twice, with the same content.
        const std::string top = relative.substr(0, relative.find('/'));
        tree.writeText("data/Trash/info/" + top + ".trashinfo",
                       "[Trash Info]\nPath=/x/" + top + "\nDeletionDate=2024-01-01T00:00:00\n");
        return path;
    }
};

TEST_F(DeleteFromTrashTest, DeletesADirectEntryWithItsInfoFile) {
    const auto item = scanned(trashed("old.zip"), Category::trash);
    const auto kept = scanned(trashed("kept.zip"), Category::trash);
    // The trash is named by its files/ folder, not by the folder above it.
    const auto result = deleteFromTrash({item}, trashFiles());
    EXPECT_EQ(result.deleted, std::unordered_set<std::string>{item.url});
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(sortedNames(trashFiles()), std::vector<std::string>{"kept.zip"});
    EXPECT_EQ(sortedNames(trashInfo()), std::vector<std::string>{"kept.zip.trashinfo"});
    EXPECT_TRUE(pathExists(kept.url));
}

TEST_F(DeleteFromTrashTest, TidiesEmptiedFoldersUpToButNotIncludingTheTrash) {
    const auto deep = scanned(trashed("A/B/last.bin"), Category::trash);
    // After the file is gone, B is empty and is removed, then A, and the climb stops at files/,
    // which must survive.
    const auto result = deleteFromTrash({deep}, trashFiles());
    EXPECT_EQ(result.deleted.size(), 1u);
    EXPECT_TRUE(sortedNames(trashFiles()).empty());
    EXPECT_TRUE(sortedNames(trashInfo()).empty()) << "the info file goes with the top-level entry";
    EXPECT_TRUE(fs::is_directory(trashFiles()));
}

TEST_F(DeleteFromTrashTest, AFolderThatStillHoldsOthersStays) {
    const auto one = scanned(trashed("A/B/one.bin"), Category::trash);
    trashed("A/other.bin");
    const auto result = deleteFromTrash({one}, trashFiles());
    EXPECT_EQ(result.deleted.size(), 1u);
    // B became empty and goes, but A still holds other.bin, so A stays, and so does its info file.
    EXPECT_FALSE(pathExists(tree.path("data/Trash/files/A/B")));
    EXPECT_TRUE(pathExists(tree.path("data/Trash/files/A/other.bin")));
    EXPECT_EQ(sortedNames(trashInfo()), std::vector<std::string>{"A.trashinfo"});
}

TEST_F(DeleteFromTrashTest, EveryChangeAfterTheScanRefusesTheDeletion) {
    for (const auto& change : changesAfterTheScan()) {
        // The case folders lie inside the trash, and the parent swap links to a folder there too,
        // so the location gives no other reason to refuse.
        const std::string folder = std::string("data/Trash/files/case ") + change.what;
        Candidate item = scanned(tree.writeFile(folder + "/file.bin", 8192, 7), Category::trash);
        change.apply(tree, item, folder);
        const std::string before = fileContent(item.url);
        const auto result = deleteFromTrash({item}, trashFiles());
        EXPECT_TRUE(result.deleted.empty()) << change.what;
        EXPECT_EQ(result.failed, std::vector<std::string>{item.url}) << change.what;
        EXPECT_EQ(fileContent(item.url), before) << change.what;
    }
}

TEST_F(DeleteFromTrashTest, AnItemWhoseBlocksWereAllocatedAfterTheScanIsStillDeleted) {
    Candidate item = scanned(trashed("fresh.bin", 3 * 4096), Category::trash);
    blocksAllocatedSinceTheScan(item);
    const auto result = deleteFromTrash({item}, trashFiles());
    EXPECT_EQ(result.deleted, std::unordered_set<std::string>{item.url});
    EXPECT_TRUE(result.failed.empty());
}

TEST_F(DeleteFromTrashTest, RefusesItemsOutsideTheTrashOrOfAnotherCategory) {
    const auto outside = scanned(tree.writeFile("home/file.bin", 4096), Category::trash);
    // The path begins with the same characters as the trash folder, so comparing bare string
    // prefixes would wrongly accept it; the match has to end at a path separator.
    const auto besideTrash = scanned(tree.writeFile("data/Trash/filesX/file.bin", 4096), Category::trash);
    const auto wrongCategory = scanned(trashed("cache.bin"), Category::caches);
    const auto good = scanned(trashed("good.bin"), Category::trash);
    const auto result = deleteFromTrash({outside, besideTrash, wrongCategory, good}, trashFiles());
    EXPECT_EQ(result.deleted, std::unordered_set<std::string>{good.url});
    // Failures keep the order of the input, and the refused items do not stop the good one after
    // them.
    EXPECT_EQ(result.failed, (std::vector<std::string>{outside.url, besideTrash.url, wrongCategory.url}));
    for (const auto& kept : {outside, besideTrash, wrongCategory}) EXPECT_TRUE(pathExists(kept.url)) << kept.url;
}

TEST_F(DeleteFromTrashTest, AnUnresolvableTrashFailsEveryItemInOrder) {
    const auto first = scanned(trashed("one.bin"), Category::trash);
    const auto second = scanned(trashed("two.bin"), Category::trash);
    // Passed in reverse of their creation, so the expected order can come from the input alone.
    const auto result = deleteFromTrash({second, first}, tree.path("no such trash"));
    EXPECT_TRUE(result.deleted.empty());
    EXPECT_EQ(result.failed, (std::vector<std::string>{second.url, first.url}));
    EXPECT_TRUE(pathExists(first.url) && pathExists(second.url));
}

TEST_F(DeleteFromTrashTest, ATrashFolderReachedThroughALinkIsResolved) {
    const auto item = scanned(trashed("sub/file.bin"), Category::trash);
    tree.symlink(trashFiles(), "trashLink");
    // The item's url goes through the real folder while the trash is given through a link, so the
    // two match only once the link is resolved.
    const auto result = deleteFromTrash({item}, tree.path("trashLink"));
    EXPECT_EQ(result.deleted, std::unordered_set<std::string>{item.url});
    EXPECT_TRUE(fs::is_directory(trashFiles()));
    EXPECT_TRUE(sortedNames(trashFiles()).empty());
}

TEST_F(DeleteFromTrashTest, AnInfoFolderThatIsALinkNeverLeadsToFilesOutsideTheTrash) {
    const auto direct = scanned(trashed("old.zip"), Category::trash);
    const auto deep = scanned(trashed("A/B/last.bin"), Category::trash);
    tree.makeDir("outside");
    fs::rename(trashInfo(), tree.path("outside/info"));
    // The info files stay reachable through this link, so a removal that simply followed the path
    // would delete them outside the trash.
    tree.symlink(tree.path("outside/info"), "data/Trash/info");
    const auto result = deleteFromTrash({direct, deep}, trashFiles());
    // The items still count as deleted: leaving their info files alone is no failure.
    EXPECT_EQ(result.deleted, (std::unordered_set<std::string>{direct.url, deep.url}));
    EXPECT_TRUE(sortedNames(trashFiles()).empty());
    EXPECT_EQ(sortedNames(tree.path("outside/info")),
              (std::vector<std::string>{"A.trashinfo", "old.zip.trashinfo"}));
    // A.trashinfo does exist behind the link, so false here means that the call refused to go
    // through it.
    EXPECT_FALSE(Trash::removeInfoFileOf(trashFiles() + "/A"));
}

// Folders of the Trash swapped for a link to a look-alike tree outside it
// right after the deletion: tidying must not remove the outside folders.
TEST_F(DeleteFromTrashTest, TidyingNeverFollowsAFolderSwappedForALink) {
    struct Swap {
        const char* what;
        std::string folder;  // swapped for a link to outside/<folder>
    };
    const Swap swaps[] = {{"the item's grandparent", "data/Trash/files/A"},
                          {"the item's parent", "data/Trash/files/A/B"},
                          {"the Trash's files folder", "data/Trash/files"}};
    for (const auto& swap : swaps) {
        // A new tree for each swap, because a swap leaves the folders of the previous one moved
        // away and linked.
        FixtureTree fresh;
        TrashFixture freshTrash(fresh);
        const std::string path = fresh.writeFile("data/Trash/files/A/B/last.bin", 4096);
        fresh.writeText("data/Trash/info/A.trashinfo", "[Trash Info]\nPath=/x/A\nDeletionDate=2024-01-01T00:00:00\n");
        // The look-alike folders are empty down to B, so tidying by path would find them removable
        // and delete them.
        fresh.makeDir("outside/data/Trash/files/A/B");
        const auto item = scanned(path, Category::trash);
        setBeforeTidyingHookForTesting([&](const std::string&) {
            // The real folder moves aside first so that the link can take its name. By then the
            // item itself has been deleted.
            fs::rename(fresh.path(swap.folder), fresh.path(swap.folder + ".away"));
            fresh.symlink(fresh.path("outside/" + swap.folder), swap.folder);
        });
        const auto result = deleteFromTrash({item}, freshTrash.files());
        EXPECT_EQ(result.deleted, std::unordered_set<std::string>{item.url}) << swap.what;
        EXPECT_TRUE(fs::is_directory(fresh.path("outside/data/Trash/files/A/B"))) << swap.what;
        // Cleared inside the loop because the hook holds a reference to fresh, which is destroyed
        // at the end of this round.
        setBeforeTidyingHookForTesting({});
    }
}

}  // namespace
}  // namespace sparvel
