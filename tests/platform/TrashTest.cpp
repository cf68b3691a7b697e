/*
 * Checks moving items to the trash, choosing which trash takes them and listing the trashes in
 * use, all on real files. Most tests use the TrashTest fixture, whose home trash lies inside a
 * FixtureTree; they call Trash::moveItem and compare the returned paths with what is on disk. Info
 * files are read back by a separate strict parser here, so an encoding mistake in the production
 * code is not hidden by decoding with the same code. A hook that runs just before the rename lets
 * tests look at, or disturb, the state between writing the info file and moving the item. That
 * hook is shared static state and is cleared after each fixture test.
 */
#include "Trash.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "Descriptor.h"
#include "FixtureTree.h"
#include "ScopedVariable.h"
#include "TrashFixture.h"
#include "HomeFolder.h"
#include "TrashDirectories.h"
#include "TrashEmptying.h"

namespace sparvel {
namespace {

namespace fs = std::filesystem;
using namespace sparvel::testing;

// Gives 0 to 15 for a hexadecimal digit of either case and -1 for anything else, which
// percentDecoded uses to reject malformed escapes.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Decodes a Path= value the way a file manager restoring the item would.
std::optional<std::string> percentDecoded(const std::string& value) {
    std::string bytes;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            bytes += value[i];
            continue;
        }
        // An escape needs two more characters: "%4" has size 2, so 0 + 2 >= 2 rejects it, while
        // "%41" passes and gives "A".
        if (i + 2 >= value.size() || hexValue(value[i + 1]) < 0 || hexValue(value[i + 2]) < 0) return std::nullopt;
        // For "%C3" this is 12 * 16 + 3 = 195, the single byte 0xC3. Bytes are not checked to be
        // UTF-8, because file names need not be.
        bytes += static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2]));
        i += 2;
    }
    return bytes;
}

struct InfoFile {
    std::string path;  // decoded Path=
    std::string date;
};

// Parses an info file strictly: the header, then exactly Path= and DeletionDate=.
std::optional<InfoFile> parsedInfo(const std::string& infoPath) {
    // regex_match must cover the whole text, so a further line, a swapped order or a missing final
    // newline is refused.
    static const std::regex shape(
        "\\[Trash Info\\]\nPath=([^\n]*)\nDeletionDate=([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2})\n");
    const std::string text = fileContent(infoPath);
    std::smatch match;
    if (!std::regex_match(text, match, shape)) return std::nullopt;
    const std::string value = match[1];
    // Rejects characters that should have been escaped, which decoding alone would let through
    // unchanged. The cast matters where char is signed: 0xC3 would be negative there and would
    // pass the comparison with 0x80.
    const bool plain =
        value.find_first_of(" \n\t#?") == std::string::npos &&
        std::all_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!plain) return std::nullopt;
    auto decoded = percentDecoded(value);
    if (!decoded) return std::nullopt;
    return InfoFile{*decoded, match[2]};
}

// A home whose trash lives in a temporary XDG_DATA_HOME.
class TrashTest : public ::testing::Test {
protected:
    void SetUp() override { tree.makeDir("home"); }
    // The hook outlives a test, while the lambdas given to it capture that test's locals or
    // fixture, so it must be cleared before they are gone.
    void TearDown() override { Trash::setBeforeRenameHookForTesting({}); }
    std::string trashFiles() const { return trash.files(); }
    std::string trashInfo() const { return trash.info(); }

    // Has to stay the first member: trash and home are initialised from it, in the order of
    // declaration.
    FixtureTree tree;
    TrashFixture trash{tree};
    std::string home = tree.path("home");
};

TEST(TrashPathTest, EncodesEveryByteButUnreservedOnesAndSlashes) {
    struct Case {
        std::string raw, encoded;
    };
    const Case cases[] = {
        {"/home/u/plain-name_1.txt", "/home/u/plain-name_1.txt"},
        {"/a b/c", "/a%20b/c"},
        {"/100%/#1?x", "/100%25/%231%3Fx"},
        {"/line\nbreak", "/line%0Abreak"},
        {"/caf\xC3\xA9", "/caf%C3%A9"},
        {"/raw\xFF\x80", "/raw%FF%80"},
        {"/keep!~*'()", "/keep!~*'()"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trash::encodedPath(c.raw), c.encoded) << c.raw;
        // Decoding the expected text must give the raw bytes again, which checks the test's own
        // decoder as well.
        EXPECT_EQ(percentDecoded(c.encoded), c.raw);
    }
}

TEST_F(TrashTest, MovesAnItemAndWritesAValidInfoFileFirstNamesRoundTripExactly) {
    // The last name holds a literal "%41". Its percent sign must be written as %25, giving
    // "%2541"; left alone, it would decode to "A" and the item would be restored under another
    // name.
    const std::string names[] = {"plain.txt", "with space.txt",    "100%.txt",       "#hash",
                                 "new\nline", "non-utf8-\xFF\xFE", "caf\xC3\xA9 %41"};
    int seed = 1;
    for (const auto& name : names) {
        const std::string path = tree.writeFile("docs/" + name, 100, seed++);
        std::optional<std::string> infoSeenBeforeRename;
        // Records the info file while the item is still in its old place. If the info file were
        // written after the rename, a crash in between would leave an entry that cannot be
        // restored.
        Trash::setBeforeRenameHookForTesting([&](const std::string&) {
            const auto entries = sortedNames(trashInfo());
            if (entries.size() == 1) infoSeenBeforeRename = fileContent(trashInfo() + "/" + entries[0]);
        });
        const auto moved = Trash::moveItem(path, home);
        ASSERT_TRUE(moved) << name;
        EXPECT_EQ(moved->filesPath, trashFiles() + "/" + name);
        EXPECT_EQ(moved->infoPath, trashInfo() + "/" + name + ".trashinfo");
        EXPECT_FALSE(pathExists(path));
        EXPECT_EQ(fileContent(moved->filesPath).size(), 100u);
        const auto info = parsedInfo(moved->infoPath);
        ASSERT_TRUE(info) << fileContent(moved->infoPath);
        EXPECT_EQ(info->path, path);
        ASSERT_TRUE(infoSeenBeforeRename) << "the info file must be complete before the move";
        EXPECT_EQ(*infoSeenBeforeRename, fileContent(moved->infoPath));
        EXPECT_EQ(Trash::infoFileOf(moved->filesPath), moved->infoPath);
        // Empties the trash for the next round, because the hook records something only when info/
        // holds exactly one entry.
        fs::remove(moved->filesPath);
        fs::remove(moved->infoPath);
    }
}

TEST_F(TrashTest, TrashFoldersAreCreatedPrivate) {
    tree.writeFile("a.txt", 10);
    ASSERT_TRUE(Trash::moveItem(tree.path("a.txt"), home));
    for (const auto& folder : {tree.path("data/Trash"), trashFiles(), trashInfo()}) {
        struct stat status {};
        ASSERT_EQ(::lstat(folder.c_str(), &status), 0);
        // The mask keeps the set-id and sticky bits as well as the permissions, so the mode must
        // be exactly 0700 with none of them added.
        EXPECT_EQ(status.st_mode & 07777, 0700u) << folder;
    }
}

TEST_F(TrashTest, ADataHomeReachedThroughALinkServesButLinkedFilesOrInfoDoNot) {
    tree.makeDir("elsewhere/share");
    tree.symlink(tree.path("elsewhere/share"), "linkedData");
    ::setenv("XDG_DATA_HOME", tree.path("linkedData").c_str(), 1);
    const std::string path = tree.writeFile("a.txt", 10);
    const auto moved = Trash::moveItem(path, home);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(pathExists(tree.path("elsewhere/share/Trash/files/a.txt")));
    // The path is reported as spelled through the linked data home, not resolved to
    // elsewhere/share.
    EXPECT_EQ(usableTrashDirectories(home).front(), tree.path("linkedData/Trash"));

    // The same info folder is put back as a link, so the link is the only thing that has changed
    // since the move that worked.
    fs::rename(tree.path("elsewhere/share/Trash/info"), tree.path("elsewhere/realInfo"));
    tree.symlink(tree.path("elsewhere/realInfo"), "elsewhere/share/Trash/info");
    const std::string second = tree.writeFile("b.txt", 10);
    // The item's file system is the home trash's: no other trash may take it.
    const std::string rootTrash = "/.Trash-" + std::to_string(::getuid());
    // Remembers whether the folder was there before, so that the cleanup below deletes it only if
    // it appeared during this test.
    const bool rootTrashExisted = pathExists(rootTrash);
    EXPECT_FALSE(Trash::moveItem(second, home));
    EXPECT_TRUE(pathExists(second));
    if (!rootTrashExisted && pathExists(rootTrash)) {
        fs::remove_all(rootTrash);
        ADD_FAILURE() << "the item went to the top-directory trash of its own home file system";
    }
    EXPECT_EQ(sortedNames(tree.path("elsewhere/realInfo")), std::vector<std::string>{"a.txt.trashinfo"});
}

// The date is built from local time with mktime and must come out with the same digits, whatever
// time zone the machine uses. The path is passed in already encoded, and its "%20" must not be
// escaped a second time.
TEST_F(TrashTest, DeletionDateIsLocalTime) {
    std::tm moment{};
    // tm counts years from 1900 and months from 0, so 1 is February. The -1 for tm_isdst leaves it
    // to mktime to find out whether daylight saving applies.
    moment.tm_year = 2024 - 1900;
    moment.tm_mon = 1;
    moment.tm_mday = 29;
    moment.tm_hour = 23;
    moment.tm_min = 5;
    moment.tm_sec = 9;
    moment.tm_isdst = -1;
    const std::time_t when = std::mktime(&moment);
    EXPECT_EQ(Trash::infoText("/a%20b", when), "[Trash Info]\nPath=/a%20b\nDeletionDate=2024-02-29T23:05:09\n");
}

// A name is free only when neither files/ nor info/ has it. The first item takes report.pdf, the
// stray entry blocks report.pdf.2 though it has no info file, and the next two items get .3 and
// .4.
TEST_F(TrashTest, CollidingNamesGetAFreeNameInBothFilesAndInfo) {
    const std::string first = tree.writeFile("one/report.pdf", 10, 1);
    const std::string second = tree.writeFile("two/report.pdf", 10, 2);
    const std::string third = tree.writeFile("three/report.pdf", 10, 3);
    ASSERT_TRUE(Trash::moveItem(first, home));
    // A stray files/ entry without an info file still blocks its name.
    tree.writeText("data/Trash/files/report.pdf.2", "stray");
    const auto movedSecond = Trash::moveItem(second, home);
    const auto movedThird = Trash::moveItem(third, home);
    ASSERT_TRUE(movedSecond && movedThird);
    EXPECT_EQ(movedSecond->filesPath, trashFiles() + "/report.pdf.3");
    EXPECT_EQ(movedThird->filesPath, trashFiles() + "/report.pdf.4");
    EXPECT_EQ(parsedInfo(movedThird->infoPath)->path, third);
    EXPECT_EQ(fileContent(trashFiles() + "/report.pdf.2"), "stray");
    EXPECT_EQ(sortedNames(trashInfo()),
              (std::vector<std::string>{"report.pdf.3.trashinfo", "report.pdf.4.trashinfo", "report.pdf.trashinfo"}));
}

TEST_F(TrashTest, LongestNamesStillGetAnInfoFile) {
    // The shortening point falls inside the two bytes of "é": the name is cut before it.
    const std::string name = std::string(232, 'a') + "\xC3\xA9" + std::string(21, 'c');
    // 232 + 2 + 21 = 255 bytes. Cutting at 233 bytes would keep \xC3 without its \xA9, so the
    // expected entry ends one byte earlier, at 232.
    ASSERT_EQ(name.size(), 255u);
    const std::string path = tree.writeFile("long/" + name, 10);
    const auto moved = Trash::moveItem(path, home);
    ASSERT_TRUE(moved);
    EXPECT_EQ(parsedInfo(moved->infoPath)->path, path);
    const std::string entry = fs::path(moved->filesPath).filename().string();
    EXPECT_LE(entry.size() + std::string(".trashinfo").size(), 255u);
    EXPECT_EQ(entry, std::string(232, 'a'));
}

// True when `name` is `original` shortened: a beginning of its stem, then its extension when it has a short one.
bool isShortenedFrom(const std::string& name, const std::string& original, const std::string& extension) {
    // If name is shorter than extension, the subtraction wraps round and substr just returns the
    // whole name. The size check in the return statement then gives false before compare could be
    // handed a position out of range. An empty stem is refused as well.
    const std::string stem = name.substr(0, name.size() - extension.size());
    return name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0 &&
           original.compare(0, stem.size(), stem) == 0;
}

TEST_F(TrashTest, EveryLongestNameCanBeTrashedUnderAShortenedNonEmptyName) {
    struct Case {
        const char* what;
        std::string name;       // 255 bytes
        std::string extension;  // kept at the end of the shortened name
        std::string entry;      // the entry's expected name, when it is known exactly
    };
    const std::string euro = "\xE2\x82\xAC";
    std::string euros;
    // 85 characters of 3 bytes make 255 bytes.
    for (int i = 0; i < 85; ++i) euros += euro;
    // The expected entries are cut to at most 233 bytes, extension included: 229 + 4 for .pdf, 228
    // + 5 for .docx. Without an extension the three-byte characters stop at 231, as 233 is no
    // multiple of 3. \xA9 is a UTF-8 continuation byte, so stepping back to the start of a
    // character would leave nothing of the first name; it is cut at 233 instead.
    const Case cases[] = {
        {"Latin-1 bytes, none of them starting a character", std::string(255, '\xA9'), "", std::string(233, '\xA9')},
        {"Latin-1 bytes with an extension", std::string(251, '\xE9') + ".pdf", ".pdf", std::string(229, '\xE9') + ".pdf"},
        {"three-byte characters", euros, "", euros.substr(0, 231)},
        {"three-byte characters with an extension", euros.substr(0, 249) + "x.docx", ".docx", euros.substr(0, 228) + ".docx"},
        {"a long last part is no extension", std::string(20, 'a') + "." + std::string(234, 'b'), "",
         std::string(20, 'a') + "." + std::string(212, 'b')},
    };
    int seed = 1;
    for (const auto& c : cases) {
        ASSERT_EQ(c.name.size(), 255u) << c.what;
        const std::string path = tree.writeFile("long/" + c.name, 10, seed++);
        const auto moved = Trash::moveItem(path, home);
        ASSERT_TRUE(moved) << c.what;
        EXPECT_FALSE(pathExists(path)) << c.what;
        // Only the entry is shortened: Path= still holds the full 255-byte name, so restoring
        // brings it back.
        EXPECT_EQ(parsedInfo(moved->infoPath)->path, path) << c.what;
        const std::string entry = fs::path(moved->filesPath).filename().string();
        EXPECT_LE(entry.size() + std::string(".trashinfo").size(), 255u) << c.what;
        EXPECT_TRUE(isShortenedFrom(entry, c.name, c.extension)) << c.what;
        EXPECT_EQ(entry, c.entry) << c.what;
    }
}

// The hook deletes the item after its info file has been written, so the rename fails. The info
// file must then be taken away again, or it would describe an entry that does not exist.
TEST_F(TrashTest, AFailedRenameRemovesTheInfoFile) {
    const std::string path = tree.writeFile("gone.txt", 10);
    Trash::setBeforeRenameHookForTesting([](const std::string& item) { ::unlink(item.c_str()); });
    EXPECT_FALSE(Trash::moveItem(path, home));
    EXPECT_TRUE(sortedNames(trashInfo()).empty());
    EXPECT_TRUE(sortedNames(trashFiles()).empty());
}

// The name was free when it was chosen and is taken by the time of the rename. A plain rename
// would silently overwrite the newcomer; the move has to fail instead and leave both files as they
// are.
TEST_F(TrashTest, NeverReplacesAnEntryThatAppearsInFilesBeforeTheRename) {
    const std::string path = tree.writeFile("item.txt", 10);
    Trash::setBeforeRenameHookForTesting(
        [this](const std::string&) { tree.writeText("data/Trash/files/item.txt", "other"); });
    EXPECT_FALSE(Trash::moveItem(path, home));
    EXPECT_TRUE(pathExists(path));
    EXPECT_EQ(fileContent(trashFiles() + "/item.txt"), "other");
    EXPECT_TRUE(sortedNames(trashInfo()).empty());
}

// The link is in the middle of the path, not the item itself. The path could then lead to another
// folder than the one it seems to name, so the move is refused before anything is left in info/.
TEST_F(TrashTest, RefusesAFolderPathThroughASymbolicLink) {
    tree.writeFile("real/file.txt", 10);
    tree.symlink(tree.path("real"), "linked");
    EXPECT_FALSE(Trash::moveItem(tree.path("linked/file.txt"), home));
    EXPECT_TRUE(pathExists(tree.path("real/file.txt")));
    EXPECT_TRUE(sortedNames(trashInfo()).empty());
}

TEST_F(TrashTest, AWrongItemGoesBackToItsFolderOrStaysAValidEntry) {
    const std::string path = tree.writeText("folder/item.txt", "first");
    // The third argument judges the item once it has been moved; answering false means that the
    // wrong one was taken. With its old place still free, the item goes back and its info file is
    // removed.
    const auto back = Trash::moveItem(path, home, [](const std::string&) { return false; });
    EXPECT_FALSE(back);
    EXPECT_EQ(fileContent(path), "first");
    EXPECT_TRUE(sortedNames(trashFiles()).empty());
    EXPECT_TRUE(sortedNames(trashInfo()).empty());

    // Something took the place meanwhile: the item stays in the trash, restorable.
    const auto stays = Trash::moveItem(path, home, [this](const std::string&) {
        // Takes the old path while the item is in the trash. Moving it back would now overwrite
        // the newcomer, so entry and info file both stay, although the move still reports failure.
        tree.writeText("folder/item.txt", "newcomer");
        return false;
    });
    EXPECT_FALSE(stays);
    EXPECT_EQ(fileContent(path), "newcomer");
    EXPECT_EQ(fileContent(trashFiles() + "/item.txt"), "first");
    EXPECT_EQ(parsedInfo(trashInfo() + "/item.txt.trashinfo")->path, path);
}

// A file size limit in a child process makes the info write fail part-way, as a full disk would.
TEST_F(TrashTest, AFailedInfoWriteLeavesNoHalfWrittenEntryAndTheFileInPlace) {
    const std::string path = tree.writeFile(std::string(60, 'n') + "/item.bin", 4096);
    // Creates the trash folders before the fork, so the checks after the child has ended have
    // folders to list.
    ASSERT_TRUE(homeTrash(home));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going over the limit raises SIGXFSZ, which would kill the child by default. Once it is
        // ignored, the write returns an error that moveItem can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // The header line takes 13 bytes and "Path=" another 5, so a limit of 20 bytes stops the
        // write two bytes into the path.
        const rlimit limit{20, 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(Trash::moveItem(path, home) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this must hold before the code below means
    // anything. Exit code 0 stands for a move that reported failure.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the move must report failure";
    EXPECT_TRUE(pathExists(path));
    EXPECT_TRUE(sortedNames(trashInfo()).empty());
    EXPECT_TRUE(sortedNames(trashFiles()).empty());
}

TEST_F(TrashTest, AReadOnlyInfoFolderFailsCleanly) {
    const std::string path = tree.writeFile("item.txt", 10);
    ASSERT_TRUE(homeTrash(home));
    // With 0500 the folder can be listed but nothing can be created in it. The trash has to exist
    // before this, and the move runs as an ordinary user because root would ignore the mode.
    tree.chmod("data/Trash/info", 0500);
    EXPECT_EQ(runAsOrdinaryUser(tree, [&] { return Trash::moveItem(path, home) ? 1 : 0; }), 0);
    EXPECT_TRUE(pathExists(path));
    EXPECT_TRUE(sortedNames(trashFiles()).empty());
    EXPECT_TRUE(sortedNames(trashInfo()).empty());
}

// An item inside a trashed folder has no info file of its own; only the folder does. A path that
// merely has a files/ part, outside this trash, gets no answer either.
TEST_F(TrashTest, InfoFileOfOnlyAnswersForDirectEntriesOfFiles) {
    tree.writeFile("x/inner.txt", 10);
    const auto moved = Trash::moveItem(tree.path("x"), home);
    ASSERT_TRUE(moved);
    EXPECT_EQ(Trash::infoFileOf(moved->filesPath), moved->infoPath);
    EXPECT_FALSE(Trash::infoFileOf(moved->filesPath + "/inner.txt"));
    EXPECT_FALSE(Trash::infoFileOf(tree.path("elsewhere/files/x")));
}

TEST_F(TrashTest, TopDirectoryTrashChoosesASafeSharedTrashOrTheUsersOwn) {
    const std::string uid = std::to_string(::getuid());
    {
        FixtureTree top;  // no .Trash at all
        const auto topTrash = topDirectoryTrash(top.root());
        // Asking for the trash also creates it, with its files/ and info/ folders, as the last
        // check of this block shows.
        ASSERT_TRUE(topTrash);
        EXPECT_EQ(topTrash->directory, top.path(".Trash-" + uid));
        EXPECT_EQ(topTrash->topDirectory, top.root());
        EXPECT_TRUE(fs::is_directory(topTrash->files()) && fs::is_directory(topTrash->info()));
    }
    {
        FixtureTree top;  // a shared, sticky .Trash
        top.makeDir(".Trash");
        // In a sticky folder that everyone may write to, users can remove or rename only their own
        // entries. That is why the shared .Trash is accepted here, with a subfolder named after
        // the user id.
        top.chmod(".Trash", 01777);
        const auto topTrash = topDirectoryTrash(top.root());
        ASSERT_TRUE(topTrash);
        EXPECT_EQ(topTrash->directory, top.path(".Trash/" + uid));
    }
    {
        FixtureTree top;  // .Trash without the sticky bit is not safe to share
        top.makeDir(".Trash");
        top.chmod(".Trash", 0777);
        EXPECT_EQ(topDirectoryTrash(top.root())->directory, top.path(".Trash-" + uid));
    }
    {
        FixtureTree top;  // .Trash as a link to a sticky folder is refused
        top.makeDir("sticky");
        top.chmod("sticky", 01777);
        top.symlink(top.path("sticky"), ".Trash");
        EXPECT_EQ(topDirectoryTrash(top.root())->directory, top.path(".Trash-" + uid));
        // Refusing the link also means that nothing is created behind it.
        EXPECT_FALSE(pathExists(top.path("sticky/" + uid)));
    }
    {
        FixtureTree top;  // .Trash-$uid as a link is refused
        top.makeDir("elsewhere");
        top.symlink(top.path("elsewhere"), ".Trash-" + uid);
        // The user's own folder is the last choice, so once it is refused there is no trash at all
        // for this top directory.
        EXPECT_FALSE(topDirectoryTrash(top.root()));
        EXPECT_FALSE(pathExists(top.path("elsewhere/files")));
    }
}

// /dev/shm is usually a file system of its own: items there go to its top-directory trash.
TEST_F(TrashTest, ItemsOnAnotherFileSystemGoToItsTopDirectoryTrashWithARelativePath) {
    const std::string shm = "/dev/shm";
    struct stat shmStatus {};
    struct stat rootStatus {};
    const std::string own = shm + "/.Trash-" + std::to_string(::getuid());
    // The test needs a writable file system with a device number of its own. It also skips when a
    // trash is already there, because the cleanup at the end deletes the whole folder and would
    // take a user's items with it.
    if (::stat(shm.c_str(), &shmStatus) != 0 || ::stat(tree.root().c_str(), &rootStatus) != 0 ||
        shmStatus.st_dev == rootStatus.st_dev || ::access(shm.c_str(), W_OK) != 0 || pathExists(own) ||
        pathExists(shm + "/.Trash"))
        GTEST_SKIP() << "no separate, untouched writable file system at /dev/shm";
    std::optional<FixtureTree> other;
    {
        // Makes the second tree land in /dev/shm. The variable is changed only while that tree is
        // constructed.
        const ScopedVariable temporary("TMPDIR", shm);
        other.emplace();
    }
    const std::string path = other->writeFile("a b/item.txt", 100);

    EXPECT_EQ(topDirectoryOf(path), shm);
    const auto moved = Trash::moveItem(path, home);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->filesPath, own + "/files/item.txt");
    // The info file holds the path relative to the top directory, so it stays right when the file
    // system is mounted elsewhere. The + 1 drops the slash after /dev/shm.
    EXPECT_EQ(parsedInfo(moved->infoPath)->path, path.substr(shm.size() + 1));
    EXPECT_TRUE(sortedNames(trashFiles()).empty());
    const auto usable = usableTrashDirectories(home);
    EXPECT_NE(std::find(usable.begin(), usable.end(), own), usable.end());
    other.reset();
    fs::remove_all(own);
}

// Listing must not create a trash, so the home trash is missing from the list until homeTrash has
// made it. After that it comes first and just once.
TEST_F(TrashTest, UsableTrashDirectoriesListTheHomeTrashFirstOnceAndCreateNothing) {
    const auto before = usableTrashDirectories(home);
    EXPECT_EQ(std::count(before.begin(), before.end(), homeTrashDirectory(home)), 0);
    EXPECT_FALSE(pathExists(tree.path("data/Trash")));
    ASSERT_TRUE(homeTrash(home));
    const auto after = usableTrashDirectories(home);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), homeTrashDirectory(home));
    EXPECT_EQ(std::count(after.begin(), after.end(), homeTrashDirectory(home)), 1);
}

// Covers a link in the middle of the path, a link as its last part and a relative path; the same
// folder opens when it is named directly.
TEST_F(TrashTest, OpeningAFolderWithoutLinksRefusesALinkInAnyComponent) {
    tree.makeDir("real/inner");
    tree.symlink(tree.path("real"), "link");
    tree.symlink(tree.path("real/inner"), "real/innerLink");
    EXPECT_TRUE(openFolderWithoutLinks(tree.path("real/inner")).valid());
    EXPECT_FALSE(openFolderWithoutLinks(tree.path("link/inner")).valid());
    EXPECT_FALSE(openFolderWithoutLinks(tree.path("real/innerLink")).valid());
    EXPECT_FALSE(openFolderWithoutLinks("relative/path").valid());
}

// No other mount is looked at: only the home trash counts.
MountSurvey noMounts() { return MountSurvey{{}, topDirectoryTrashesOf, std::chrono::seconds(1)}; }

TEST_F(TrashTest, ATrashFolderThatIsALinkOfTheUsersOwnIsFilledAndEmptiedAlike) {
    tree.makeDir("elsewhere/MyTrash");
    tree.symlink(tree.path("elsewhere/MyTrash"), "data/Trash");
    const std::string path = tree.writeFile("docs/a.txt", 10);
    const auto moved = Trash::moveItem(path, home);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->filesPath, tree.path("elsewhere/MyTrash/files/a.txt"));
    EXPECT_EQ(parsedInfo(moved->infoPath)->path, path);

    // The listing gives the folder behind the link, the same one that moveItem reported. Emptying
    // therefore works on the place that was filled.
    const auto usable = usableTrashDirectories(home, noMounts());
    EXPECT_EQ(usable, std::vector<std::string>{tree.path("elsewhere/MyTrash")});
    EXPECT_EQ(TrashEmptying::emptyAll(usable), std::nullopt);
    EXPECT_TRUE(sortedNames(tree.path("elsewhere/MyTrash/files")).empty());
    EXPECT_TRUE(sortedNames(tree.path("elsewhere/MyTrash/info")).empty());
}

TEST_F(TrashTest, ATrashFolderThatIsALinkOfAnotherUsersIsNeitherFilledNorEmptied) {
    if (!permissionsAreMoot()) GTEST_SKIP() << "needs root to give a link to another user";
    tree.makeDir("elsewhere/TheirTrash/files");
    // The target is a complete trash, with both folders in place, so the owner of the link is left
    // as the reason for refusing it.
    tree.makeDir("elsewhere/TheirTrash/info");
    const std::string kept = tree.writeFile("elsewhere/TheirTrash/files/kept.txt", 10);
    tree.symlink(tree.path("elsewhere/TheirTrash"), "data/Trash");
    // lchown changes the owner of the link itself; chown would follow it and change the target
    // instead.
    ASSERT_EQ(::lchown(tree.path("data/Trash").c_str(), 65534, 65534), 0);
    const std::string path = tree.writeFile("docs/a.txt", 10);
    EXPECT_FALSE(Trash::moveItem(path, home));
    EXPECT_TRUE(pathExists(path));
    // The listing feeds emptyAll, so a trash named here would lose kept.txt.
    EXPECT_TRUE(usableTrashDirectories(home, noMounts()).empty());
    EXPECT_EQ(sortedNames(tree.path("elsewhere/TheirTrash/files")), std::vector<std::string>{"kept.txt"});
}

TEST_F(TrashTest, AMountThatDoesNotAnswerIsSkippedAndTheOthersStillCount) {
    const std::string own = ".Trash-" + std::to_string(::getuid());
    FixtureTree first;
    FixtureTree second;
    for (FixtureTree* top : {&first, &second}) {
        // The folders are made beforehand because the survey only looks for trashes and creates
        // none.
        top->makeDir(own + "/files");
        top->makeDir(own + "/info");
    }
    ASSERT_TRUE(homeTrash(home));
    const std::string hung = "/a mount that hangs";
    MountSurvey survey;
    // The hanging mount stands between the two good ones, so the result also shows that a mount
    // listed after it is still reached.
    survey.topDirectories = {first.root(), hung, second.root()};
    survey.look = [&](const std::string& top) {
        // As a look at a hung network or FUSE mount does, this never returns.
        while (top == hung) ::pause();
        return topDirectoryTrashesOf(top);
    };
    // Bounds the wait for mounts that do not answer. Once it has passed, the list is returned
    // without the hanging one, with the home trash first and the others in survey order.
    survey.patience = std::chrono::milliseconds(300);
    EXPECT_EQ(usableTrashDirectories(home, survey),
              (std::vector<std::string>{homeTrashDirectory(home), first.path(own), second.path(own)}));
}

}  // namespace
}  // namespace sparvel
