/*
 * Builds small folder trees on disk, lists them and compares the entries with what was put there.
 * directoryContents() returns either entries or an error number, and folderIsGone() sorts those
 * errors into a vanished folder and other failures. directoryNames() serves as the plainer
 * counterpart that also reports hidden names, and listedEntryStatus() is called directly to
 * reproduce a removal between listing and reading. Permission checks need a process without root's
 * privileges, so they may run as an ordinary user or be skipped.
 */
#include "DirectoryContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "Descriptor.h"
#include "FixtureTree.h"

namespace sparvel {
namespace {

using testing::FixtureTree;

// Listing order is unspecified, so tests look entries up by path. emplace keeps the first of two
// equal paths, so a duplicate shows only as a map smaller than the list.
std::map<std::string, DirectoryEntry> byPath(const std::vector<DirectoryEntry>& entries) {
    std::map<std::string, DirectoryEntry> map;
    for (const auto& entry : entries) map.emplace(entry.url, entry);
    return map;
}

// Sets the access and modification times. AT_SYMLINK_NOFOLLOW changes a link itself; without it,
// the call for to-file would overwrite the time of report.pdf. A failed ASSERT leaves only this
// helper, and the calling test continues.
void setModified(const std::string& path, time_t seconds, long nanoseconds) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// The cast drops whatever is finer than the tick of system_clock, so an expected time has exactly
// the precision a time_point can hold.
std::chrono::system_clock::time_point at(time_t seconds, long nanoseconds) {
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds)));
}

TEST(DirectoryContents, ReadsTheValuesOfEveryKindOfEntryWithoutFollowingLinks) {
    FixtureTree tree;
    const std::string file = tree.writeFile("top/report.pdf", 12345);
    const std::string folder = tree.makeDir("top/Projects");
    // Link targets are relative to the folder that holds the link, so this one resolves to
    // top/report.pdf.
    tree.symlink("report.pdf", "top/to-file");
    tree.symlink("Projects", "top/to-folder");
    tree.symlink("nowhere", "top/dangling");
    setModified(file, 1'700'000'000, 123'456'789);
    // The link gets another time than its target, so a listing that followed it would show
    // 1'700'000'000 and fail below.
    setModified(tree.path("top/to-file"), 1'600'000'000, 987'654'321);

    const auto entries = directoryContents(tree.path("top"), walkResourceKeys).entries;
    ASSERT_TRUE(entries);
    const auto map = byPath(*entries);
    // One file, one folder and three links. The dangling link counts too, since reading the link
    // itself does not need its target.
    ASSERT_EQ(map.size(), 5u);

    const DirectoryEntry& regular = map.at(file);
    EXPECT_TRUE(regular.valuesRead);
    EXPECT_TRUE(regular.isRegularFile);
    EXPECT_FALSE(regular.isSymbolicLink || regular.isDirectory || regular.isPackage);
    EXPECT_EQ(regular.fileSize, 12345);
    EXPECT_EQ(regular.modified, at(1'700'000'000, 123'456'789));

    const DirectoryEntry& directory = map.at(folder);
    EXPECT_TRUE(directory.isDirectory);
    EXPECT_FALSE(directory.isRegularFile || directory.isSymbolicLink || directory.isPackage);

    for (const char* name : {"to-file", "to-folder", "dangling"}) {
        const DirectoryEntry& link = map.at(tree.path(std::string("top/") + name));
        EXPECT_TRUE(link.valuesRead) << name;
        EXPECT_TRUE(link.isSymbolicLink) << name;
        EXPECT_FALSE(link.isRegularFile || link.isDirectory) << name;
    }
    const DirectoryEntry& fileLink = map.at(tree.path("top/to-file"));
    // The size of a symbolic link is the length of its target text: 10 bytes for "report.pdf", not
    // the 12345 of the file.
    EXPECT_EQ(fileLink.fileSize, static_cast<int64_t>(std::string("report.pdf").size()));
    EXPECT_EQ(fileLink.modified, at(1'600'000'000, 987'654'321));
}

TEST(DirectoryContents, LeavesOutHiddenEntriesAndKeepsOddNamesByteForByte) {
    FixtureTree tree;
    const std::vector<std::string> names = {
        "with space.txt", "Cafe\xCC\x81 decomposed", "Caf\xC3\xA9 composed", "not utf8 \xFF\xFE", "\xE6\x97\xA5\xE6\x9C\xAC",
        "a.b.c", "trailing.",
    };
    for (const auto& name : names) tree.writeText("dir/" + name, "x");
    tree.writeText("dir/.hidden", "x");
    tree.makeDir("dir/.git");
    // The leading dot alone hides an entry. This name starts like the ".." entry but is an
    // ordinary file, so it shows that hidden names are recognised by their first character.
    tree.writeText("dir/..also hidden", "x");

    const auto entries = directoryContents(tree.path("dir"), walkResourceKeys).entries;
    ASSERT_TRUE(entries);
    std::vector<std::string> urls;
    for (const auto& entry : *entries) urls.push_back(entry.url);
    std::vector<std::string> expected;
    for (const auto& name : names) expected.push_back(tree.path("dir/" + name));
    // Both lists are sorted because the file system may return names in any order; the comparison
    // is then byte for byte and also catches duplicates.
    std::sort(urls.begin(), urls.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(urls, expected);
}

TEST(DirectoryContents, AFolderOfHiddenEntriesOnlyIsEmptyButReadable) {
    FixtureTree tree;
    tree.writeText("only-hidden/.DS_Store", "x");
    tree.makeDir("only-hidden/.cache");
    const auto entries = directoryContents(tree.path("only-hidden"), walkResourceKeys).entries;
    ASSERT_TRUE(entries);
    EXPECT_TRUE(entries->empty());
    // value_or turns a failed read into an empty list, so a failure shows as 0 instead of 2 and no
    // empty optional is dereferenced.
    EXPECT_EQ(directoryNames(tree.path("only-hidden")).value_or(std::vector<std::string>{}).size(), 2u);
}

TEST(DirectoryContents, TheDirectoryFlagAloneStillTypesEveryEntry) {
    FixtureTree tree;
    tree.makeDir("d/sub");
    tree.writeText("d/file", "abc");
    tree.symlink("sub", "d/link");
    // Only isDirectoryKey is requested here, so the checks stay with isDirectory and valuesRead
    // and expect nothing of sizes or times.
    const auto entries = directoryContents(tree.path("d"), isDirectoryKey).entries;
    ASSERT_TRUE(entries);
    const auto map = byPath(*entries);
    ASSERT_EQ(map.size(), 3u);
    EXPECT_TRUE(map.at(tree.path("d/sub")).isDirectory);
    EXPECT_FALSE(map.at(tree.path("d/file")).isDirectory);
    EXPECT_FALSE(map.at(tree.path("d/link")).isDirectory);  // a link to a folder is not a folder
    for (const auto& [path, entry] : map) EXPECT_TRUE(entry.valuesRead) << path;
}

TEST(DirectoryContents, ListsFoldersLargerThanOneReadBuffer) {
    FixtureTree tree;
    tree.makeDir("big");
    // With the number in front, names are 181 to 184 bytes long, which stays below the usual limit
    // of 255 bytes for one name.
    const std::string padding(180, 'n');
    constexpr int count = 1500;  // about 300 KB of records, many buffer refills
    for (int i = 0; i < count; ++i) tree.writeText("big/" + std::to_string(i) + padding, "");
    const auto entries = directoryContents(tree.path("big"), walkResourceKeys).entries;
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->size(), static_cast<size_t>(count));
    const auto map = byPath(*entries);
    // Together with the size check above, this shows that no entry was repeated or lost where one
    // buffer ends and the next begins.
    EXPECT_EQ(map.size(), static_cast<size_t>(count));
    for (const auto& [path, entry] : map) ASSERT_TRUE(entry.isRegularFile && entry.fileSize == 0) << path;
    EXPECT_EQ(directoryNames(tree.path("big")).value_or(std::vector<std::string>{}).size(), static_cast<size_t>(count));
}

TEST(DirectoryContents, FailsForWhatIsNotAReadableFolder) {
    FixtureTree tree;
    tree.writeText("plain", "x");
    tree.makeDir("folder");
    tree.symlink("folder", "link-to-folder");
    const std::pair<const char*, int> cases[] = {
        {"plain", ENOTDIR}, {"plain/inside", ENOTDIR}, {"missing", ENOENT}, {"folder/missing", ENOENT}};
    // "plain/inside" gives ENOTDIR rather than ENOENT because the lookup stops at a file used as a
    // folder. Both errors count as a folder that is gone.
    for (const auto& [relative, error] : cases) {
        const DirectoryContents contents = directoryContents(tree.path(relative), walkResourceKeys);
        EXPECT_FALSE(contents.entries) << relative;
        EXPECT_EQ(contents.error, error) << relative;
        EXPECT_TRUE(folderIsGone(contents.error)) << relative;
        EXPECT_FALSE(directoryNames(tree.path(relative))) << relative;
    }
    // A link to a folder is followed when it is the folder asked for, as the file manager does.
    const DirectoryContents linked = directoryContents(tree.path("link-to-folder"), walkResourceKeys);
    EXPECT_TRUE(linked.entries);
    EXPECT_EQ(linked.error, 0);
}

// Lists `path` as an ordinary user: 0 read, 1 refused for want of permission,
// 2 failed otherwise, -1 could not run as that user.
int listAsOrdinaryUser(FixtureTree& tree, const std::string& path) {
    return testing::runAsOrdinaryUser(tree, [&] {
        const DirectoryContents contents = directoryContents(path, walkResourceKeys);
        // Success needs both ways of listing to work. A refusal must be exactly EACCES and must
        // not pass for a vanished folder; any other result gives 2, so it cannot be mistaken for a
        // refusal.
        if (contents.entries && directoryNames(path)) return 0;
        return !contents.entries && contents.error == EACCES && !folderIsGone(contents.error) ? 1 : 2;
    });
}

TEST(DirectoryContents, FailsForAFolderWithoutReadPermission) {
    FixtureTree tree;
    tree.writeText("locked/inside", "x");
    tree.writeText("open/inside", "x");
    // An empty path names the root of the tree. Another user must be able to pass through it to
    // reach the folders inside.
    tree.chmod("", 0755);
    // Mode 0300 lets the owner write and search but not read, so the folder can be reached while
    // listing it is refused. Other users get no rights at all.
    tree.chmod("locked", 0300);
    tree.chmod("open", 0755);
    if (!testing::permissionsAreMoot()) {
        const DirectoryContents locked = directoryContents(tree.path("locked"), walkResourceKeys);
        EXPECT_FALSE(locked.entries);
        EXPECT_EQ(locked.error, EACCES);
        EXPECT_FALSE(folderIsGone(locked.error));
        EXPECT_FALSE(directoryNames(tree.path("locked")));
        return;
    }
    // As root, permissions only bite in a child that gave up its privileges.
    const int open = listAsOrdinaryUser(tree, tree.path("open"));
    // The open folder is the control: if even that cannot be read, a refusal of the locked one
    // would prove nothing about its mode.
    if (open != 0) GTEST_SKIP() << "an unprivileged user cannot reach the fixture here";
    EXPECT_EQ(listAsOrdinaryUser(tree, tree.path("locked")), 1);
}

// A cache changes while it is read (a browser adds and removes its files all
// the time): an entry listed and removed before its status is read has vanished
// like any removed file, so it is left out rather than reported as unreadable.
TEST(DirectoryContents, AnEntryRemovedBeforeItsStatusIsReadIsLeftOut) {
    FixtureTree tree;
    tree.writeFile("cache/kept.bin", 10);
    tree.writeFile("cache/removed.bin", 10);
    tree.makeDir("cache/removed-folder");
    // The folder is opened before the removals, as in a walk that has already listed it. Calling
    // listedEntryStatus() by hand then gives the same result on each run, where a real race would
    // depend on timing.
    const Descriptor folder = openFolder(tree.path("cache"));
    ASSERT_TRUE(folder.valid());
    // Shows that all three entries were there beforehand, so the empty results below come from the
    // removal.
    ASSERT_EQ(directoryNames(tree.path("cache"))->size(), 3u);
    ASSERT_EQ(::unlink(tree.path("cache/removed.bin").c_str()), 0);
    ASSERT_EQ(::rmdir(tree.path("cache/removed-folder").c_str()), 0);

    const auto kept = listedEntryStatus(folder.get(), tree.path("cache"), "kept.bin");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->url, tree.path("cache/kept.bin"));
    EXPECT_TRUE(kept->valuesRead);
    EXPECT_EQ(kept->fileSize, 10);
    for (const char* name : {"removed.bin", "removed-folder"})
        EXPECT_FALSE(listedEntryStatus(folder.get(), tree.path("cache"), name)) << name;
}

// A folder that may be listed but not searched: its entries' status is
// refused, so they stay, unread, for the walk to count as refused.
TEST(DirectoryContents, AnEntryWhoseStatusIsRefusedStaysUnread) {
    FixtureTree tree;
    tree.writeText("listable/inside", "x");
    tree.chmod("", 0755);
    // Mode 0644 has read but no search permission for anyone: the names can be listed, while
    // reading the status of an entry inside is refused.
    tree.chmod("listable", 0644);
    const int outcome = testing::runAsOrdinaryUser(tree, [&] {
        const DirectoryContents contents = directoryContents(tree.path("listable"), walkResourceKeys);
        // The codes keep the failures apart: 2 means the folder could not be listed at all, 1 that
        // the listing worked but its entry was not the expected unread one.
        if (!contents.entries) return 2;
        return contents.entries->size() == 1 && !contents.entries->front().valuesRead &&
                       contents.entries->front().url == tree.path("listable/inside")
                   ? 0
                   : 1;
    });
    if (outcome < 0) GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_EQ(outcome, 0);
}

TEST(DirectoryNames, IncludesHiddenNamesButNotTheDotEntries) {
    FixtureTree tree;
    tree.writeText("n/.hidden", "");
    tree.writeText("n/visible", "");
    tree.makeDir("n/.folder");
    auto names = directoryNames(tree.path("n"));
    ASSERT_TRUE(names);
    std::sort(names->begin(), names->end());
    // A dot sorts before letters, so the hidden names come first. If "." and ".." were included,
    // the list would have five names.
    EXPECT_EQ(*names, (std::vector<std::string>{".folder", ".hidden", "visible"}));
}

}  // namespace
}  // namespace sparvel
