/*
 * Runs scanLocations over a home folder built on disk for each test, then compares the files
 * found, the progress labels and the trouble reports with exact expectations. A test writes files
 * whose ages count back from one fixed moment, adjusts the options, scans, and reads the result
 * with the home folder shortened to "~". Tests about refused, vanished or hung folders first
 * replace the directory reader or the root check, which are hooks outside the options and must be
 * cleared afterwards. Where a hook blocks on a gate, the gate is opened once the scan has
 * returned, so that the waiting calls can end. The last tests call the category, age and extension
 * rules directly, without touching the disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DirectoryContents.h"
#include "DirectoryListing.h"
#include "EntryRules.h"
#include "FixtureTree.h"
#include "HungMount.h"
#include "Path.h"
#include "ScanRoots.h"
#include "Scanner.h"
#include "ScopedVariable.h"
#include "UnicodeText.h"

namespace sparvel {

// Failure messages show the category's label.
void PrintTo(Category category, std::ostream* out) { *out << label(category); }

namespace {

using testing::FixtureTree;
using namespace std::chrono_literals;

// A decimal megabyte: a limit such as 100 * MB means 100,000,000 bytes, not 104,857,600. The tests
// use MB and MB - 1 to stand exactly on and just under the smallest size.
constexpr int64_t MB = 1'000'000;
const std::string mailDownloads = "Library/Containers/com.apple.mail/Data/Library/Mail Downloads";
const std::string derivedData = "Library/Developer/Xcode/DerivedData";

// What a scan found: each candidate's id with the home folder written "~", and its category.
using Found = std::vector<std::pair<std::string, Category>>;

// A home folder in a fixture, its trash in a hidden folder inside it.
class ScannerTest : public ::testing::Test {
protected:
    // The scan gets the same moment that file() uses for its ages, so a file written as 30 days
    // old is measured against that very date however long the test takes. The progress callback
    // captures the fixture, so these options must not be used after the test object is gone.
    void SetUp() override {
        options.home = tree.root();
        options.now = now;
        options.timeout = 5s;
        options.progress = [this](const std::string& label) { reported.push_back(label); };
    }
    // Both hooks are set through free functions and not through the options, so one left in place
    // would still be active for the next test in the same process.
    void TearDown() override {
        setDirectoryReaderForTesting({});
        setRootCheckForTesting({});
    }

    // The age is set after the write, because writing the contents would move the modification
    // date to the present. A negative number of days dates the file after now. Tests that need
    // identical copies pass the same size and the same seed, and different seeds where the
    // contents must differ.
    void file(const std::string& relative, int64_t size, double days, uint32_t seed = 0) {
        tree.writeFile(relative, size, seed);
        tree.setAge(relative, days, now);
    }

    // Only the first occurrence of the home path is replaced and whatever stands before it is
    // kept, so "dup:" plus the home path plus "/Code/a" becomes "dup:~/Code/a". An id without the
    // home path comes back unchanged.
    std::string home(const std::string& id) const {
        const auto at = id.find(tree.root());
        if (at == std::string::npos) return id;
        return id.substr(0, at).append("~").append(id, at + tree.root().size());
    }

    // The order of the result is kept, so comparing this list directly also checks the sorting.
    // Tests that cannot rely on the order pass it through unordered() first.
    Found found(const ScanResult& result) const {
        Found list;
        for (const Candidate& candidate : result.files) list.emplace_back(home(candidate.id()), candidate.category);
        return list;
    }

    // The pointer leads into the result's own list, so it is valid only while that result lives
    // unchanged. A deep scan can list one path twice, under its category and as a copy, and then
    // the first entry is returned.
    const Candidate* candidate(const ScanResult& result, const std::string& relative) const {
        for (const Candidate& c : result.files)
            if (c.url == tree.path(relative)) return &c;
        return nullptr;
    }

    // Gives nothing both when the file is not listed and when it is listed without a cache folder.
    // A test that expects nothing therefore checks the list of found files as well.
    std::optional<std::string> cacheFolderOf(const ScanResult& result, const std::string& relative) const {
        const Candidate* c = candidate(result, relative);
        if (!c || !c->cacheFolder) return std::nullopt;
        return home(*c->cacheFolder);
    }

    // Read once per test. A second reading would be a little later and would push files meant to
    // sit exactly on a limit, such as 30 or 180 days, past it.
    const Date now = std::chrono::system_clock::now();
    // Must stay above dataHome: members are initialised in the order they are declared, and
    // dataHome takes its path from the tree.
    FixtureTree tree;
    // Puts the trash at .xdg/Trash/files inside the fixture, so the scan does not look at the
    // trash of whoever runs the tests.
    const testing::ScopedVariable dataHome{"XDG_DATA_HOME", tree.path(".xdg")};
    const testing::ScopedVariable configHome{"XDG_CONFIG_HOME", nullptr};  // the home's own .config
    ScanOptions options;
    // Labels in the order the scan announces them. Nothing clears the list, so a second scan with
    // the same options in one test adds to it.
    std::vector<std::string> reported;
};

// The same entries in a fixed order, for results whose files have equal
// sizes but may differ in allocated blocks (extent blocks count too).
Found unordered(Found list) {
    // Pairs compare by id first and by category second, so a file listed under two ids keeps two
    // entries in a stable order.
    std::sort(list.begin(), list.end());
    return list;
}

// Effective bytes descending, then id ascending.
void expectSortedByBytesThenId(const ScanResult& result) {
    // Starting at 1 compares each entry with the one before it, so an empty list or a list of one
    // passes without a comparison.
    for (size_t i = 1; i < result.files.size(); ++i) {
        const Candidate& before = result.files[i - 1];
        const Candidate& after = result.files[i];
        EXPECT_GE(before.effectiveBytes(), after.effectiveBytes()) << after.id();
        // On a tie the id must be strictly smaller, so two entries with the same size and the same
        // id fail here too.
        if (before.effectiveBytes() == after.effectiveBytes()) {
            EXPECT_LT(text::compare(before.id(), after.id()), 0) << after.id();
        }
    }
}

// A cancelled scan hands back nothing but the flag: files, counts and folder reports gathered
// before the stop are dropped, so a partial result cannot be mistaken for a complete one.
void expectCancelled(const ScanResult& result) {
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.files.empty());
    EXPECT_EQ(result.inaccessible, 0);
    EXPECT_TRUE(result.deniedPaths.empty());
    EXPECT_TRUE(result.timedOutFolders.empty());
    EXPECT_TRUE(result.skippedRoots.empty());
    EXPECT_FALSE(result.stalled);
    EXPECT_FALSE(result.trashBlocked);
}

// One home folder with a file on each side of most limits. The files that must stay out matter as
// much as the ten that are listed, because the whole list is compared.
TEST_F(ScannerTest, StandardScanClassifiesByPlaceAgeSizeAndName) {
    file("Downloads/Setup.DMG", 2 * MB, 40);
    file("Downloads/Setup-new.dmg", 2 * MB, 20);      // too young for an installer, too small for the rest
    file("Downloads/tool.zip", MB - 1, 40);           // too small
    // Too old for nothing but the old rule: at 200 days it passes the 180-day limit, and a PDF is
    // no installer although it lies in Downloads.
    file("Downloads/Manual.pdf", 3 * MB, 200);
    file("Downloads/Movie.mkv", 160 * MB, 10);
    file("Downloads/Future.iso", 150 * MB, -10);      // dated after now: only large
    // With its neighbour this frames the age limit: 179.9 days is not listed and exactly 180 days
    // is, at the same size.
    file("Documents/almost.bin", 5 * MB, 179.9);
    file("Documents/half-year.bin", 5 * MB, 180);
    file("Documents/Setup.dmg", 2 * MB, 40);          // the installer rule is for Downloads only
    file("Library/Logs/app.log", 10, 30);
    file("Library/Logs/recent.log", 10, 29.99);
    file("Library/Caches/com.x.tool/blob", 10, 0);
    // A date in the future does not keep a cache file out, since the rule for this root looks at
    // neither age nor size.
    file("Library/Caches/com.x.tool/sub/deep", 10, -3);
    file("Library/Caches/loose", 10, 0);
    file("Library/Caches/empty", 0, 400);             // no allocated blocks: never listed
    file(".xdg/Trash/files/old.doc", 10, 0);
    file(".xdg/Trash/files/empty", 0, 0);
    // Each payload is large and old enough to be listed anywhere else, so its absence shows that
    // the walk enters neither packages nor hidden folders. The extension "App" is written with a
    // capital to show that letter case does not matter.
    for (const char* package : {"Downloads/Big.app", "Downloads/Archive.App", "Documents/Photos.photoslibrary",
                                "Documents/Project.sparsebundle", "Documents/.hidden"})
        file(std::string(package) + "/payload", 150 * MB, 400);
    // The target is a 160 MB file that is listed under its own path. If links were followed it
    // would appear a second time under Documents.
    tree.symlink(tree.path("Downloads/Movie.mkv"), "Documents/movie-link");

    const ScanResult result = scanLocations(options);

    // Sorted by size first: 160, 150, 5, 3 and 2 MB. The five 10-byte files after them tie and
    // fall into path order, with ".xdg" before "Library".
    EXPECT_EQ(found(result), (Found{
                                 {"~/Downloads/Movie.mkv", Category::large},
                                 {"~/Downloads/Future.iso", Category::large},
                                 {"~/Documents/half-year.bin", Category::old},
                                 {"~/Downloads/Manual.pdf", Category::old},
                                 {"~/Downloads/Setup.DMG", Category::installers},
                                 {"~/.xdg/Trash/files/old.doc", Category::trash},
                                 {"~/Library/Caches/com.x.tool/blob", Category::caches},
                                 {"~/Library/Caches/com.x.tool/sub/deep", Category::caches},
                                 {"~/Library/Caches/loose", Category::caches},
                                 {"~/Library/Logs/app.log", Category::logs},
                             }));
    // A cached file belongs to the first folder below Library/Caches, however deep it lies. A file
    // directly in Library/Caches has no such folder and belongs to Library/Caches itself.
    EXPECT_EQ(cacheFolderOf(result, "Library/Caches/com.x.tool/blob"), "~/Library/Caches/com.x.tool");
    EXPECT_EQ(cacheFolderOf(result, "Library/Caches/com.x.tool/sub/deep"), "~/Library/Caches/com.x.tool");
    EXPECT_EQ(cacheFolderOf(result, "Library/Caches/loose"), "~/Library/Caches");
    EXPECT_EQ(cacheFolderOf(result, ".xdg/Trash/files/old.doc"), std::nullopt);
    EXPECT_EQ(cacheFolderOf(result, "Downloads/Movie.mkv"), std::nullopt);
    // The files of one cache folder hold one text, not a copy each.
    EXPECT_EQ(&*candidate(result, "Library/Caches/com.x.tool/blob")->cacheFolder,
              &*candidate(result, "Library/Caches/com.x.tool/sub/deep")->cacheFolder);

    const Candidate* log = candidate(result, "Library/Logs/app.log");
    ASSERT_TRUE(log);
    EXPECT_EQ(log->stamp.logicalSize, 10);
    EXPECT_EQ(log->stamp.linkCount, 1u);
    EXPECT_EQ(log->modified, now - std::chrono::hours(30 * 24));
    // Copies are looked for only in a deep scan or in a chosen folder, so a standard scan leaves
    // the key unset.
    EXPECT_FALSE(log->duplicateKey);

    // Desktop, Movies, Music and Pictures were not created in this home, and a root that does not
    // exist is not announced.
    EXPECT_EQ(reported, (std::vector<std::string>{"Downloads", "Documents", "Library/Caches", "Library/Logs", "Trash"}));
    EXPECT_EQ(result.inaccessible, 0);
    EXPECT_TRUE(result.deniedPaths.empty());
    EXPECT_TRUE(result.skippedRoots.empty());
    EXPECT_TRUE(result.timedOutFolders.empty());
    EXPECT_FALSE(result.stalled || result.cancelled || result.trashBlocked);
}

TEST_F(ScannerTest, LinkedRootIsSkippedAndMissingRootIsSilent) {
    // Big enough to be listed, so it would show up as a Music file if the scan went through the
    // link.
    file("Elsewhere/huge.bin", 150 * MB, 0);
    tree.symlink(tree.path("Elsewhere"), "Music");
    tree.symlink(tree.path("Nowhere"), "Desktop");  // a dangling link is still a link
    file("Pictures/huge.bin", 150 * MB, 0);

    const ScanResult result = scanLocations(options);

    EXPECT_EQ(found(result), (Found{{"~/Pictures/huge.bin", Category::large}}));
    // Skipped links are reported in the order of the roots, Desktop before Music, and not in the
    // order the links were made. They do not count as inaccessible, and the roots that are simply
    // missing appear nowhere.
    EXPECT_EQ(result.skippedRoots, (std::vector<std::string>{tree.path("Desktop"), tree.path("Music")}));
    EXPECT_EQ(result.inaccessible, 0);
    EXPECT_EQ(reported, (std::vector<std::string>{"Pictures"}));
}

// The folder paths come from the user's own settings while the progress labels keep their fixed
// English form: Videos is walked under the label "Movies" and Dokumente under "Documents".
TEST_F(ScannerTest, StandardFoldersAreTheOnesUserDirsNames) {
    // The accented folder name is split into two literals because a hex escape takes in as many
    // hex digits as follow it. Written in one piece, the "c" of "chargements" would become part of
    // the last escape.
    tree.writeText(".config/user-dirs.dirs",
                   "XDG_DESKTOP_DIR=\"$HOME/\"\n"
                   "XDG_DOWNLOAD_DIR=\"$HOME/T\xC3\xA9l\xC3\xA9" "chargements\"\n"
                   "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                   "XDG_MUSIC_DIR=\"$HOME/Musique\"\n"
                   "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                   "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n");
    file("T\xC3\xA9l\xC3\xA9" "chargements/tool_1.0_amd64.deb", 2 * MB, 45);
    file("Dokumente/report.pdf", 2 * MB, 200);
    // Both large and old would fit at 120 MB and 900 days. The expected category is old, so age is
    // decided before size.
    file("Videos/holiday.mp4", 120 * MB, 900);
    file("Musique/mix.flac", 150 * MB, 0);
    file("Bilder/scan.tiff", 2 * MB, 365);
    // Large enough to be listed if the Desktop folder were still walked by its usual name.
    file("Desktop/big.bin", 150 * MB, 0);          // the desktop is the home folder itself: no desktop folder
    file("Downloads/other.deb", 2 * MB, 45);       // not the user's downloads folder
    file("Movies/film.mkv", 150 * MB, 0);          // nor the videos folder

    const ScanResult result = scanLocations(options);

    EXPECT_EQ(unordered(found(result)),
              unordered({
                  {"~/Musique/mix.flac", Category::large},
                  {"~/Videos/holiday.mp4", Category::old},
                  {"~/Bilder/scan.tiff", Category::old},
                  {"~/Dokumente/report.pdf", Category::old},
                  {"~/T\xC3\xA9l\xC3\xA9" "chargements/tool_1.0_amd64.deb", Category::installers},
              }));
    EXPECT_EQ(reported, (std::vector<std::string>{"Downloads", "Documents", "Movies", "Music", "Pictures"}));
    EXPECT_TRUE(result.skippedRoots.empty());
    EXPECT_EQ(result.inaccessible, 0);
}

// Removing one name of a hard-linked file frees no space while another name remains. The Documents
// pair is old enough at 200 days but is left out completely, and the three names of the cache file
// give one entry.
TEST_F(ScannerTest, HardLinksAreListedOnlyForCachesAndTrashAndOnlyOnce) {
    file("Documents/a.bin", 5 * MB, 200);
    tree.hardlink("Documents/a.bin", "Documents/b.bin");
    file("Library/Caches/x/one", 10, 0);
    tree.hardlink("Library/Caches/x/one", "Library/Caches/y/two");
    tree.hardlink("Library/Caches/x/one", ".xdg/Trash/files/three");

    const ScanResult result = scanLocations(options);

    ASSERT_EQ(result.files.size(), 1u);
    const Candidate& listed = result.files.front();
    // The caches are walked before the trash, so the name in the trash is the one that loses.
    EXPECT_EQ(listed.category, Category::caches);
    // Which of the two cache names is met first depends on the order in which the file system
    // lists the folders, so either is accepted.
    EXPECT_TRUE(listed.url == tree.path("Library/Caches/x/one") || listed.url == tree.path("Library/Caches/y/two"));
    EXPECT_EQ(listed.stamp.linkCount, 3u);
}

// In this mode the user's own folders are not walked, so the 150 MB file in Documents stays out
// although it is both large and old.
TEST_F(ScannerTest, MaintenanceOnlyWalksCacheLikeRootsInOrder) {
    file("Documents/huge.bin", 150 * MB, 400);
    file("Library/Caches/c", 10, 0);
    file("Library/Logs/l.log", 10, 40);
    file(".xdg/Trash/files/t", 10, 0);
    file("Library/Containers/com.a.app/Data/Library/Caches/inner/f", 10, 0);
    file("SystemCache/loose", 10, 3);
    file("SystemCache/tool/f", 10, 4);
    // System roots list files from an age of 3 days, so 2.99 days is just too young while its
    // neighbour of exactly 3 days is listed.
    file("SystemCache/young", 10, 2.99);
    file("SystemTemp/a/b/f", 10, 5);
    options.maintenanceOnly = true;
    // The second value says how files are grouped. With true, each folder directly below the root
    // is a cache folder of its own, so SystemCache/tool/f belongs to SystemCache/tool. With false,
    // everything belongs to the root, so SystemTemp/a/b/f belongs to SystemTemp.
    options.systemRoots = {{tree.path("SystemCache"), true}, {tree.path("SystemTemp"), false}};

    const ScanResult result = scanLocations(options);

    // "System" appears twice because each system root is announced separately under the same
    // label.
    EXPECT_EQ(reported, (std::vector<std::string>{"Library/Caches", "Library/Logs", "Trash", "Containers", "System",
                                                  "System"}));
    EXPECT_EQ(found(result), (Found{
                                 {"~/.xdg/Trash/files/t", Category::trash},
                                 {"~/Library/Caches/c", Category::caches},
                                 {"~/Library/Containers/com.a.app/Data/Library/Caches/inner/f", Category::caches},
                                 {"~/Library/Logs/l.log", Category::logs},
                                 {"~/SystemCache/loose", Category::caches},
                                 {"~/SystemCache/tool/f", Category::caches},
                                 {"~/SystemTemp/a/b/f", Category::caches},
                             }));
    // For an app's container the group is the container itself and not the cache folder inside it,
    // so one app stays one entry.
    EXPECT_EQ(cacheFolderOf(result, "Library/Containers/com.a.app/Data/Library/Caches/inner/f"),
              "~/Library/Containers/com.a.app");
    EXPECT_EQ(cacheFolderOf(result, "SystemCache/loose"), "~/SystemCache");
    EXPECT_EQ(cacheFolderOf(result, "SystemCache/tool/f"), "~/SystemCache/tool");
    EXPECT_EQ(cacheFolderOf(result, "SystemTemp/a/b/f"), "~/SystemTemp");
}

TEST_F(ScannerTest, DeepScanWalksTheWholeHomeAndFindsCopiesAndVersions) {
    // These folders are created, mostly empty, so that each root exists and is announced.
    // Documents is missing here because writing x.bin creates it.
    for (const char* folder : {"Downloads", "Desktop", "Movies", "Music", "Pictures", "Applications", "Library/Logs",
                               "Library/Caches", "Code", "Books"})
        tree.makeDir(folder);
    tree.makeDir(mailDownloads);
    tree.makeDir(derivedData);
    tree.makeDir(".xdg/Trash/files");
    // Three files with the same size and seed form one set of copies. The one in Code is a day old
    // and small, so it fits no category and can be listed only as a copy.
    file("Documents/x.bin", 2 * MB, 200, 7);
    file("Documents/y.bin", 2 * MB, 200, 7);
    file("Code/young-copy.bin", 2 * MB, 1, 7);
    // The two reports differ in size and seed, so they are not copies of each other. They are
    // related only by name, once the " (2)" is set aside.
    file("Books/Report.docx", 6000, 1, 1);
    file("Books/Report (2).docx", 5000, 1, 2);
    file("Books/small (2).docx", 3000, 1, 3);  // below the deep-scan size: no version candidate
    file("Books/small.docx", 3000, 1, 4);
    file("Library/Caches/same1", 2 * MB, 0, 9);  // labelled roots feed no pools
    file("Library/Caches/same2", 2 * MB, 0, 9);
    file(mailDownloads + "/attachment.pdf", 10, 0);
    // One day past the 30-day limit for build products, so it is listed despite its 10 bytes.
    file(derivedData + "/Build/old.o", 10, 31);
    file("Applications/huge.bin", 150 * MB, 0);  // never a root
    options.deepScan = true;
    options.includeXcode = true;

    const ScanResult result = scanLocations(options);

    // The standard folders come first, then the other folders of the home, then the labelled roots
    // with the trash last. The searches for copies and versions follow, because they work on what
    // the walk has collected. Applications and the hidden .xdg folder are not announced as folders
    // of the home.
    EXPECT_EQ(reported, (std::vector<std::string>{"Downloads", "Desktop", "Documents", "Movies", "Music", "Pictures",
                                                  "Code", "Books", "Library/Caches", "Library/Logs", mailDownloads,
                                                  derivedData, "Trash", "duplicates", "versions"}));
    const Found all = found(result);
    // x.bin and y.bin each appear twice, once as old files and once as copies with the "dup:"
    // prefix, so ids stay unique although the path is the same.
    EXPECT_EQ(unordered(all), unordered({
                                  {"~/Documents/x.bin", Category::old},
                                  {"~/Documents/y.bin", Category::old},
                                  {"~/Library/Caches/same1", Category::caches},
                                  {"~/Library/Caches/same2", Category::caches},
                                  {"dup:~/Code/young-copy.bin", Category::duplicates},
                                  {"dup:~/Documents/x.bin", Category::duplicates},
                                  {"dup:~/Documents/y.bin", Category::duplicates},
                                  {"ver:~/Books/Report (2).docx", Category::versions},
                                  {"ver:~/Books/Report.docx", Category::versions},
                                  {"~/" + mailDownloads + "/attachment.pdf", Category::mailAttachments},
                                  {"~/" + derivedData + "/Build/old.o", Category::builds},
                              }));
    expectSortedByBytesThenId(result);
    // One file listed twice has equal effective bytes both times: its path sorts before "dup:".
    const auto at = [&](const std::string& id) {
        // The position in the list serves as the sort rank. An id that is not in the list gives
        // the length of the list.
        return std::find_if(all.begin(), all.end(), [&](const auto& entry) { return entry.first == id; }) - all.begin();
    };
    EXPECT_LT(at("~/Documents/x.bin"), at("dup:~/Documents/x.bin"));
    // Collects the addresses of the key texts and not their contents. Three copies sharing one
    // text and two versions sharing another give 2, where a separate text for each file would give
    // 5.
    std::set<const std::string*> keyTexts;  // one set of copies, one list of versions: one text each
    for (const Candidate& c : result.files) {
        if (c.category == Category::duplicates) {
            EXPECT_TRUE(c.duplicateKey && c.duplicateKey->size() == 64);
        }
        if (c.category == Category::versions) {
            // The key is the name in lower case without its number, then a bar and the extension,
            // so "Report.docx" and "Report (2).docx" meet under the same key.
            EXPECT_EQ(c.duplicateKey, "report|docx");
        }
        if (c.duplicateKey) keyTexts.insert(&*c.duplicateKey);
    }
    EXPECT_EQ(keyTexts.size(), 2u);
}

// Choosing a folder overrides the other modes. All of them are switched on here, and there are
// files in the caches and the trash that they would list, yet only Projects is walked.
TEST_F(ScannerTest, ChosenFolderIsWalkedAloneWithoutCategory) {
    file("Library/Caches/c", 10, 0);
    file(".xdg/Trash/files/t", 10, 0);
    file("Projects/a.bin", 2 * MB, 1, 5);
    file("Projects/sub/b.bin", 2 * MB, 2, 5);
    file("Projects/big.bin", 150 * MB, 0);
    options.folder = tree.path("Projects");
    options.deepScan = options.includeXcode = options.maintenanceOnly = true;
    options.systemRoots = {{tree.path("Library/Caches"), true}};
    // Declares no app installed, so a search for leftovers would have every reason to run if the
    // chosen folder did not rule it out.
    options.isInstalled = [](const std::string&) { return false; };

    const ScanResult result = scanLocations(options);

    EXPECT_EQ(reported, (std::vector<std::string>{"Projects", "duplicates", "versions"}));
    EXPECT_EQ(unordered(found(result)), unordered({
                                            {"~/Projects/big.bin", Category::large},
                                            {"dup:~/Projects/a.bin", Category::duplicates},
                                            {"dup:~/Projects/sub/b.bin", Category::duplicates},
                                        }));
}

// The special rules for Downloads and System must depend on the kind of root and not on the
// folder's name, since a chosen folder is labelled with its own name.
TEST_F(ScannerTest, ChosenFoldersNamedDownloadsOrSystemAreOrdinaryFolders) {
    file("Elsewhere/Downloads/Setup.dmg", 2 * MB, 40);
    file("Elsewhere/System/big.bin", 150 * MB, 0);
    options.folder = tree.path("Elsewhere/Downloads");
    // Under the real Downloads folder this 40-day-old image would be an installer. As an ordinary
    // file of 2 MB it is neither old nor large enough.
    EXPECT_EQ(found(scanLocations(options)), Found{});
    options.folder = tree.path("Elsewhere/System");
    // Under a system root a file dated today would be too young to list. In an ordinary folder its
    // 150 MB is enough.
    EXPECT_EQ(found(scanLocations(options)), (Found{{"~/Elsewhere/System/big.bin", Category::large}}));
}

// Answers like the real listing, except that `denied` paths are refused.
DirectoryReader denying(std::vector<std::string> denied) {
    // The list is moved into the returned function, which is used long after this call has ended.
    // Paths must match exactly: a folder below a refused one would still be answered if it were
    // asked for. A missing entry list together with an error number is how a failed listing looks.
    return [denied = std::move(denied)](const std::string& url, ResourceKeys keys) {
        if (std::find(denied.begin(), denied.end(), url) != denied.end()) return DirectoryContents{std::nullopt, EACCES};
        return directoryContents(url, keys);
    };
}

// The real listing, which takes each of `vanishing` away, or puts a file in
// its place, as soon as the folder holding it has been listed: it is gone by
// the time the walk lists it.
DirectoryReader takingAwayAfterTheParentsListing(std::vector<std::pair<std::string, bool>> vanishing) {
    return [vanishing = std::move(vanishing)](const std::string& url, ResourceKeys keys) {
        // The listing is taken before anything is removed, so the parent still names the folder
        // and the walk goes on to ask for it.
        DirectoryContents contents = directoryContents(url, keys);
        for (const auto& [folder, fileInItsPlace] : vanishing) {
            // Acts only when the listed folder is the direct parent. Removing it at any other
            // moment would either be too early to appear in the listing or too late to matter.
            if (folder == url || parentPath(folder) != url) continue;
            std::filesystem::remove_all(folder);
            // The temporary stream creates the file and closes it at the end of the statement, so
            // the path exists as a plain file before the walk tries to list it as a folder.
            if (fileInItsPlace) std::ofstream(folder) << "now a file";
        }
        return contents;
    };
}

// Tells two failures apart. A folder that was deleted or replaced during the scan needs no
// attention, while a refused one is counted and reported.
TEST_F(ScannerTest, AFolderGoneWhenListedIsLeftOutWhileARefusedOneCounts) {
    file("Downloads/big.bin", 150 * MB, 0);
    file("Downloads/removed/inside.bin", 150 * MB, 0);
    file("Downloads/replaced/inside.bin", 150 * MB, 0);
    file("Library/Caches/browser/tmp/a/blob", 10, 0);
    file("Library/Caches/browser/kept", 10, 0);
    file("Documents/refused/inside.bin", 150 * MB, 0);
    file(".xdg/Trash/files/t", 10, 0);
    const std::string trash = tree.path(".xdg/Trash/files");
    const std::string refused = tree.path("Documents/refused");
    // Adds two cases to the reader that takes folders away: Documents/refused is turned down
    // outright, and the trash is deleted just before its own listing. The trash is removed here
    // and not earlier because its root must still pass the check.
    setDirectoryReaderForTesting([reader = takingAwayAfterTheParentsListing({{tree.path("Downloads/removed"), false},
                                                                             {tree.path("Downloads/replaced"), true},
                                                                             {tree.path("Library/Caches/browser/tmp"), false}}),
                                  refused, trash](const std::string& url, ResourceKeys keys) {
        if (url == refused) return DirectoryContents{std::nullopt, EACCES};
        if (url == trash) std::filesystem::remove_all(trash);  // gone after its root was checked
        return reader(url, keys);
    });

    const ScanResult result = scanLocations(options);

    EXPECT_EQ(found(result), (Found{{"~/Downloads/big.bin", Category::large},
                                    {"~/Library/Caches/browser/kept", Category::caches}}));
    // Only Documents/refused counts. The two folders in Downloads, the one in the browser cache
    // and the trash all failed to list as well, but because they were gone.
    EXPECT_EQ(result.inaccessible, 1);
    EXPECT_EQ(result.deniedPaths, (std::vector<std::string>{tree.path("Documents/refused")}));
    EXPECT_FALSE(result.trashBlocked) << "a Trash that is gone is not one that needs access";
    EXPECT_TRUE(result.timedOutFolders.empty());
}

// Only a refusal of the trash folder itself means that the trash is blocked. A refused folder
// inside it is an ordinary denied path.
TEST_F(ScannerTest, RefusedTrashFolderIsReportedAsBlocked) {
    file(".xdg/Trash/files/sub/t", 10, 0);
    file(".xdg/Trash/files/u", 10, 0);

    setDirectoryReaderForTesting(denying({tree.path(".xdg/Trash/files")}));
    ScanResult result = scanLocations(options);
    EXPECT_TRUE(result.trashBlocked);
    EXPECT_EQ(result.inaccessible, 1);
    EXPECT_EQ(result.deniedPaths, (std::vector<std::string>{tree.path(".xdg/Trash/files")}));
    EXPECT_TRUE(result.files.empty());

    // Replaces the first reader and scans the same tree again. This time the refusal is one level
    // lower, so the file next to it is still found.
    setDirectoryReaderForTesting(denying({tree.path(".xdg/Trash/files/sub")}));
    result = scanLocations(options);
    EXPECT_FALSE(result.trashBlocked);
    EXPECT_EQ(result.deniedPaths, (std::vector<std::string>{tree.path(".xdg/Trash/files/sub")}));
    EXPECT_EQ(found(result), (Found{{"~/.xdg/Trash/files/u", Category::trash}}));
}

TEST_F(ScannerTest, DeniedPathsStopAtFiveHundredWhileTheCountGoesOn) {
    // The folder has to exist on disk because the root check is the real one. Only its listing is
    // made up.
    tree.makeDir("Documents");
    const std::string documents = tree.path("Documents");
    setDirectoryReaderForTesting([documents](const std::string& url, ResourceKeys) {
        if (url != documents) return DirectoryContents{std::nullopt, EACCES};
        // One unreadable entry at index 0 and 600 folders after it, each refused when the walk
        // asks for it: 601 refusals in total, enough to pass the limit of 500.
        std::vector<DirectoryEntry> entries(601);
        entries[0].url = documents + "/unreadable";  // values not read: refused as an entry
        for (size_t i = 1; i < entries.size(); ++i) {
            entries[i].url = documents + "/folder" + std::to_string(i);
            // Without valuesRead the entry would be refused at once, like the first one, and the
            // walk would not try to list it as a folder.
            entries[i].valuesRead = entries[i].isDirectory = true;
        }
        return DirectoryContents{std::move(entries), 0};
    });

    const ScanResult result = scanLocations(options);

    EXPECT_EQ(result.inaccessible, 601);
    ASSERT_EQ(result.deniedPaths.size(), 500u);
    EXPECT_EQ(result.deniedPaths[0], documents + "/unreadable");
    EXPECT_EQ(result.deniedPaths[1], documents + "/folder600");  // the stack lists the last pushed first
    // Position k holds folder 601 - k, so position 499 holds folder102. The remaining 101 folders
    // are counted but no longer named.
    EXPECT_EQ(result.deniedPaths[499], documents + "/folder102");
}

// A reader that hangs for every folder below `hungBelow` until the gate opens.
struct Gate {
    // Guards the open flag. Waiting threads test the flag under this lock, so a release between
    // their test and their sleep is not missed.
    std::mutex lock;
    std::condition_variable opened;
    // Stays true once set, so a call that reaches the gate after the release passes without
    // waiting.
    bool open = false;
    // The flag is set inside its own scope so that the lock is free before the waiting threads are
    // woken. Otherwise they would wake only to wait for the lock.
    void release() {
        {
            std::lock_guard guard(lock);
            open = true;
        }
        opened.notify_all();
    }
};

// Hung folders use up the listing slots one by one until none is left for the next folder. The
// walk then ends, but the search for copies still runs on what had been collected before.
TEST_F(ScannerTest, StallOnSecondRootEndsTheWalkButKeepsDeepSteps) {
    file("Downloads/one.bin", 2 * MB, 1, 3);
    file("Downloads/two.bin", 2 * MB, 1, 3);
    std::vector<std::string> subfolders;
    for (int i = 0; i < 30; ++i) {
        // The leading zero makes the text order of the names equal to their number order, which
        // the expected list below depends on.
        const std::string name = (i < 10 ? "Desktop/sub0" : "Desktop/sub") + std::to_string(i);
        subfolders.push_back(tree.makeDir(name));
    }
    file("Documents/huge.bin", 150 * MB, 0);  // third root: never walked
    file(".xdg/Trash/files/t", 10, 0);
    const std::string desktop = tree.path("Desktop");
    auto gate = std::make_shared<Gate>();
    setDirectoryReaderForTesting([desktop, gate](const std::string& url, ResourceKeys keys) {
        // The slash keeps Desktop itself out of the match: it is listed normally, and only the
        // folders below it hang.
        if (url.starts_with(desktop + "/")) {
            std::unique_lock guard(gate->lock);
            gate->opened.wait(guard, [&] { return gate->open; });
            return DirectoryContents{std::vector<DirectoryEntry>{}, 0};
        }
        DirectoryContents contents = directoryContents(url, keys);
        // Sorting gives the walk a known order in place of the file system's own. The check is
        // needed because a failed listing has no entries to sort.
        if (contents.entries)
            std::sort(contents.entries->begin(), contents.entries->end(), [](auto& a, auto& b) { return a.url < b.url; });
        return contents;
    });
    options.timeout = 100ms;
    options.deepScan = true;

    const ScanResult result = scanLocations(options);
    // The scan has returned, but its abandoned listings are still waiting. Opening the gate lets
    // them finish and free their slots for the tests that follow. The gate is shared so that it
    // lives as long as the last of them.
    gate->release();

    EXPECT_TRUE(result.stalled);
    EXPECT_FALSE(result.cancelled);
    std::vector<std::string> expected;
    // The last folder pushed is listed first, so the walk starts at sub29. Folders 29 down to 6
    // hang in the 24 slots, and sub05 finds no slot and stalls the walk.
    for (int i = 29; i >= 5; --i) expected.push_back(subfolders[i]);  // 24 timed out, then the stalled one
    for (int i = 0; i < 5; ++i) expected.push_back(subfolders[i]);    // still waiting, bottom to top
    EXPECT_EQ(result.timedOutFolders, expected);
    // Documents and the trash are not announced because the stall ended the walk on Desktop. The
    // two deep steps come after it all the same.
    EXPECT_EQ(reported, (std::vector<std::string>{"Downloads", "Desktop", "duplicates", "versions"}));
    EXPECT_EQ(unordered(found(result)), unordered({{"dup:~/Downloads/one.bin", Category::duplicates},
                                                   {"dup:~/Downloads/two.bin", Category::duplicates}}));
}

// Waits at the gate, then answers as the real check does.
RootChecker hangingCheck(std::shared_ptr<Gate> gate, std::string hungRoot) {
    // An empty hungRoot makes the check of each root wait, while a path makes only that root wait.
    // The gate is held by value because a check given up by the scan can still be waiting when the
    // scan has returned.
    return [gate, hungRoot](const std::string& url) {
        if (hungRoot.empty() || url == hungRoot) {
            std::unique_lock guard(gate->lock);
            gate->opened.wait(guard, [&] { return gate->open; });
        }
        return checkRoot(url);
    };
}

TEST_F(ScannerTest, ARootWhoseCheckHangsTimesOutAndTheWalkMovesOn) {
    file("Library/Caches/app/blob", 10, 0);
    for (const char* folder : {"Downloads", "Music", "Pictures"}) tree.makeDir(folder);
    auto gate = std::make_shared<Gate>();
    setRootCheckForTesting(hangingCheck(gate, tree.path("Music")));
    options.timeout = 200ms;

    const ScanResult result = scanLocations(options);
    gate->release();

    EXPECT_EQ(result.timedOutFolders, std::vector<std::string>{tree.path("Music")});
    EXPECT_FALSE(result.stalled);
    EXPECT_EQ(found(result), (Found{{"~/Library/Caches/app/blob", Category::caches}}));
    // Music has no label because a root is announced only after its check has answered. Pictures
    // comes after Music in the order, which shows that the walk went on.
    EXPECT_EQ(reported, (std::vector<std::string>{"Downloads", "Pictures", "Library/Caches"}));
}

TEST_F(ScannerTest, AHungRootCheckWithEverySlotHeldStallsTheScan) {
    file("Downloads/Setup.dmg", 2 * MB, 40);
    std::vector<PoolWait> held;
    // Takes all 24 slots from the test's own thread, so the scan finds none free. The 5 seconds
    // only bound the wait should a slot still be busy from an earlier test.
    for (int i = 0; i < 24; ++i) held.push_back(takeListingSlot(ListingClock::now() + 5s, nullptr));
    options.timeout = 100ms;

    const ScanResult result = scanLocations(options);
    // The slots go back before anything is asserted, because a failed ASSERT leaves the test at
    // once and would keep them from later tests. Only those actually obtained are returned.
    for (PoolWait wait : held)
        if (wait == PoolWait::answered) runHoldingSlot({});  // gives the slot back

    // If a slot had not been obtained, the scan could have used it, and the checks for a stall
    // below would mean nothing.
    ASSERT_EQ(held, std::vector<PoolWait>(24, PoolWait::answered));
    EXPECT_TRUE(result.stalled);
    // Checking a root needs a slot as well, so the scan stalls on its first existing root before
    // it has listed or announced anything.
    EXPECT_EQ(result.timedOutFolders, std::vector<std::string>{tree.path("Downloads")});
    EXPECT_TRUE(result.files.empty());
    EXPECT_TRUE(reported.empty());
}

// Hung volumes at every stage of a deep scan: the request ends the scan at
// once wherever it waits, with listing deadlines far beyond it.
TEST_F(ScannerTest, CancellingWhileEveryWaitHangsReturnsAtOnce) {
    file("Downloads/Setup.dmg", 2 * MB, 40);
    file("Library/Application Support/com.example.gone/data", 10, 100);
    constexpr auto longTimeout = 30s;
    const std::string downloads = tree.path("Downloads");
    // Keeps the real listing at hand, so that the replacement can pass on the folders that are not
    // meant to hang.
    const DirectoryReader real = directoryContents;
    struct Case {
        const char* name;
        bool holdEverySlot;
        std::string hungRootCheck;
        std::string hungListing;
    };
    for (const Case& hung : {Case{"every slot held", true, "", ""}, Case{"a hung root check", false, downloads, ""},
                             Case{"a hung folder", false, "", downloads}}) {
        SCOPED_TRACE(hung.name);
        auto gate = std::make_shared<Gate>();
        // The "-" matches no root. An empty path would do the opposite here and make the check of
        // each root hang.
        setRootCheckForTesting(hangingCheck(gate, hung.hungRootCheck.empty() ? "-" : hung.hungRootCheck));
        setDirectoryReaderForTesting([gate, real, path = hung.hungListing](const std::string& url, ResourceKeys keys) {
            if (url == path) {
                std::unique_lock guard(gate->lock);
                gate->opened.wait(guard, [&] { return gate->open; });
            }
            return real(url, keys);
        });
        int held = 0;
        // Stops at the first slot it cannot get and counts the ones it did, so that exactly that
        // number is given back after the scan.
        while (hung.holdEverySlot && held < 24 && takeListingSlot(ListingClock::now() + 5s, nullptr) == PoolWait::answered)
            ++held;
        CancellationFlag flag;
        ScanOptions cancelling = options;
        cancelling.timeout = longTimeout;
        cancelling.deepScan = true;
        cancelling.includeXcode = true;
        cancelling.isInstalled = [](const std::string&) { return false; };
        cancelling.cancel = &flag;

        const auto start = std::chrono::steady_clock::now();
        // The request has to come from another thread because this one is blocked inside the scan.
        // The 300 ms give the scan time to reach the wait under test.
        std::thread canceller([&flag] {
            std::this_thread::sleep_for(300ms);
            flag.requestCancellation();
        });
        const ScanResult result = scanLocations(cancelling);
        const auto took = std::chrono::steady_clock::now() - start;
        // Joined before the round ends, since the thread uses the flag of this round and
        // destroying a thread that is still joinable ends the program.
        canceller.join();
        // The gate and the slots are released before the next round, which must start with no
        // listing left hanging.
        gate->release();
        for (int i = 0; i < held; ++i) runHoldingSlot({});

        expectCancelled(result);
        // Half the timeout, 15 seconds, leaves ample room for a slow machine, yet a scan that sat
        // out a 30-second deadline could not pass.
        EXPECT_LT(took, longTimeout / 2);
    }
}

// A real dead volume at a root: its check never returns by itself.
TEST_F(ScannerTest, AHungMountAtARootTimesOutAndCancellingReturnsAtOnce) {
    file("Downloads/Setup.dmg", 2 * MB, 40);
    file("Library/Caches/app/blob", 10, 0);
    // A local object, so it is destroyed before the fixture's tree that holds its folder.
    const testing::HungMount music(tree.makeDir("Music"));
    // Setting up such a mount depends on the machine. Where it fails the test is skipped, and the
    // gate tests above cover the same paths without a real mount.
    if (!music.mounted()) GTEST_SKIP() << "no hung volume here: " << music.whyNot();
    options.timeout = 300ms;

    const ScanResult result = scanLocations(options);
    EXPECT_EQ(result.timedOutFolders, std::vector<std::string>{tree.path("Music")});
    EXPECT_FALSE(result.stalled);
    EXPECT_EQ(unordered(found(result)), unordered({{"~/Downloads/Setup.dmg", Category::installers},
                                                   {"~/Library/Caches/app/blob", Category::caches}}));
    EXPECT_EQ(reported, (std::vector<std::string>{"Downloads", "Library/Caches"}));

    // A deep scan lists the home folder, whose entry for the mount hangs too.
    constexpr auto longTimeout = 30s;
    // The options belong to the fixture but point to this local flag, so no scan may use them
    // after the test body ends.
    CancellationFlag flag;
    options.cancel = &flag;
    options.deepScan = true;
    options.timeout = longTimeout;
    // The clock starts before the cancelling thread, so the measured time includes its 300 ms
    // pause.
    const auto start = std::chrono::steady_clock::now();
    std::thread canceller([&flag] {
        std::this_thread::sleep_for(300ms);
        flag.requestCancellation();
    });
    const ScanResult cancelled = scanLocations(options);
    canceller.join();
    expectCancelled(cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, longTimeout / 2);
}

TEST_F(ScannerTest, CancellationReturnsTheCancelledResult) {
    file("Downloads/a.bin", 150 * MB, 0);
    file("Documents/x.bin", 2 * MB, 1, 4);
    file("Documents/y.bin", 2 * MB, 1, 4);
    tree.symlink(tree.path("Downloads"), "Music");  // something for skippedRoots before the stop

    // Cancels from inside the progress callback, at a known point in place of a timed one: in the
    // middle of the walk, when the search for copies starts, and when the search for versions
    // starts. At "Documents" the 150 MB file in Downloads has already been walked, and it must not
    // show up in the result.
    for (const std::string when : {"Documents", "duplicates", "versions"}) {
        CancellationFlag flag;
        ScanOptions cancelling = options;
        cancelling.deepScan = true;
        cancelling.cancel = &flag;
        cancelling.progress = [&](const std::string& label) {
            if (label == when) flag.requestCancellation();
        };
        SCOPED_TRACE(when);
        expectCancelled(scanLocations(cancelling));
    }

    CancellationFlag early;
    // A request made before the scan starts counts too, and here it meets a standard scan without
    // the deep steps.
    early.requestCancellation();
    options.cancel = &early;
    expectCancelled(scanLocations(options));
}

// A folder named after an app that is no longer installed is judged as a whole by its newest file:
// com.example.recent holds a file of 400 days, but the one of 29 days keeps both out.
TEST_F(ScannerTest, LeftoversOfUninstalledAppsOlderThanThirtyDays) {
    const std::string support = "Library/Application Support/";
    file(support + "com.example.gone/data", 10, 100);
    file(support + "com.example.gone/sub/more", 10, 400);
    file(support + "com.example.recent/old", 10, 400);
    file(support + "com.example.recent/new", 10, 29);  // keeps the whole folder out
    file(support + "com.example.editor/x", 10, 400);   // installed
    // Both containers hold the same kind of cache file. Its category depends on the owner: a
    // leftover for the app that is gone, an ordinary cache file for the installed editor.
    file("Library/Containers/com.example.sandboxed/Data/Library/Caches/c", 10, 31);
    file("Library/Containers/com.example.editor/Data/Library/Caches/c", 10, 31);
    options.deepScan = true;
    // The app is recognised by the name of its folder, so this one answer covers the editor's
    // support folder and its container.
    options.isInstalled = [](const std::string& id) { return id == "com.example.editor"; };

    const ScanResult result = scanLocations(options);

    EXPECT_EQ(found(result),
              (Found{
                  {"~/Library/Application Support/com.example.gone/data", Category::leftovers},
                  {"~/Library/Application Support/com.example.gone/sub/more", Category::leftovers},
                  {"~/Library/Containers/com.example.editor/Data/Library/Caches/c", Category::caches},
                  {"~/Library/Containers/com.example.sandboxed/Data/Library/Caches/c", Category::leftovers},
              }));
    // The whole support folder is the group, so a file in its subfolder is not split off into a
    // group of its own.
    EXPECT_EQ(cacheFolderOf(result, support + "com.example.gone/sub/more"),
              "~/Library/Application Support/com.example.gone");
    EXPECT_EQ(cacheFolderOf(result, "Library/Containers/com.example.sandboxed/Data/Library/Caches/c"),
              "~/Library/Containers/com.example.sandboxed");
    EXPECT_EQ(cacheFolderOf(result, "Library/Containers/com.example.editor/Data/Library/Caches/c"),
              "~/Library/Containers/com.example.editor");
}

TEST(DecideCategoryTest, RulesByRootAgeSizeAndName) {
    // Builds a root without touching the disk. The last argument marks a folder chosen by the
    // user, for which the special rules of a label must not apply.
    const auto root = [](std::string label, std::optional<Category> category, bool chosen = false) {
        return WalkRoot{ScanRoot{"/r", std::move(label), category, std::nullopt}, "/r", 1, chosen};
    };
    const WalkRoot system = root("System", Category::caches);
    const WalkRoot downloads = root("Downloads", std::nullopt);
    const WalkRoot documents = root("Documents", std::nullopt);
    const WalkRoot chosenDownloads = root("Downloads", std::nullopt, true);
    const WalkRoot chosenSystem = root("System", std::nullopt, true);
    // The rows show that limits are inclusive and how rules yield to each other. In Downloads, 30
    // days and exactly 1 MB make an installer, and 29.99 days or one byte less do not. A root with
    // a category does not fall back to size: a 200 MB file dated after now gets nothing under
    // System or DerivedData, while a 150 MB file dated after now is large in Downloads.
    const struct {
        WalkRoot root;
        double days;
        int64_t size;
        const char* name;
        std::optional<Category> expected;
    } cases[] = {
        {system, 2.99, 10, "f", std::nullopt},
        {system, 3, 10, "f", Category::caches},
        {system, -1, 200 * MB, "f", std::nullopt},
        {root("Library/Caches", Category::caches), -5, 1, "f", Category::caches},
        {root(".Trash", Category::trash), 0, 1, "f", Category::trash},
        {root("Leftovers", Category::leftovers), 0, 1, "f", Category::leftovers},
        {root("Mail", Category::mailAttachments), 0, 1, "f", Category::mailAttachments},
        {root("Library/Logs", Category::logs), 29.99, 10, "f", std::nullopt},
        {root("Library/Logs", Category::logs), 30, 10, "f", Category::logs},
        {root("DerivedData", Category::builds), 30, 10, "f", Category::builds},
        {root("DerivedData", Category::builds), -30, 200 * MB, "f", std::nullopt},
        {downloads, 40, 2 * MB, "Setup.DMG", Category::installers},
        {downloads, 30, MB, "a.zip", Category::installers},
        {downloads, 40, 2 * MB, "a.tar.gz", Category::installers},
        {downloads, 45, 2 * MB, "tool_1.0_amd64.deb", Category::installers},
        {downloads, 45, 2 * MB, "Tool.AppImage", Category::installers},
        {downloads, 45, 2 * MB, "linux-6.1.tar.xz", Category::installers},
        {downloads, 20, 2 * MB, "tool.rpm", std::nullopt},
        {documents, 45, 2 * MB, "tool.rpm", std::nullopt},
        {downloads, 29.99, 2 * MB, "Setup.dmg", std::nullopt},
        {downloads, 40, MB - 1, "a.zip", std::nullopt},
        {downloads, 200, 2 * MB, "Manual.pdf", Category::old},
        {downloads, 10, 150 * MB, "Movie.mkv", Category::large},
        {downloads, -10, 150 * MB, "Future.dmg", Category::large},
        {documents, 40, 2 * MB, "Setup.dmg", std::nullopt},
        {documents, 179.9, 5 * MB, "a", std::nullopt},
        {documents, 180, MB, "a", Category::old},
        {documents, 180, MB - 1, "a", std::nullopt},
        {documents, 0, 100 * MB, "a", Category::large},
        {documents, 0, 100 * MB - 1, "a", std::nullopt},
        {chosenDownloads, 40, 2 * MB, "Setup.dmg", std::nullopt},
        {chosenSystem, 0, 150 * MB, "a", Category::large},
    };
    // The message repeats the row's root, age, size and name, because a failure in a shared loop
    // would otherwise not show which row it came from.
    for (const auto& c : cases)
        EXPECT_EQ(decideCategory(c.root, c.days, c.size, std::string("/r/") + c.name), c.expected)
            << c.root.root.label << " " << c.days << " days, " << c.size << " bytes, " << c.name;
}

TEST(EntryRulesTest, AgesOfFarApartDatesDoNotOverflow) {
    const Date now = std::chrono::system_clock::now();
    EXPECT_EQ(ageInDays(now, now - std::chrono::hours(30 * 24)), 30.0);
    EXPECT_EQ(ageInDays(now, now + std::chrono::hours(24)), -1.0);
    // The dates lie 8.52 billion seconds before and after 1970. Each fits in a signed 64-bit count
    // of nanoseconds, which reaches about 9.22 billion seconds, but the 17.04 billion between them
    // do not, so subtracting the raw counts would overflow.
    const Date year1700 = Date(Date::duration(Date::rep{-8'520'000'000} * 1'000'000'000));
    const Date year2250 = Date(Date::duration(Date::rep{8'520'000'000} * 1'000'000'000));
    EXPECT_GT(ageInDays(now, year1700), 100'000.0);
    // The two dates are about 197,000 days apart, since each lies some 98,600 days from 1970. An
    // overflow would give a wrong size or the wrong sign, and this bound would catch either.
    EXPECT_LT(ageInDays(year1700, year2250), -100'000.0);
}

TEST(EntryRulesTest, PackageAndInstallerExtensionsIgnoreCase) {
    // The last name writes its "k" as the three-byte Kelvin sign, so lowering only ASCII letters
    // would miss it. Its literal is split because the "e" after the escape would be read as
    // another hex digit.
    for (const char* name : {"Photos.photoslibrary", "Project.sparsebundle", "Archive.App", "Deck.KEY",
                             "Slides.\xE2\x84\xAA" "ey"})  // a Kelvin sign lowercases to k
        EXPECT_TRUE(hasPackageExtension(std::string("/h/") + name)) << name;
    // A name without a dot, or with nothing before its only dot, has no extension. Only the last
    // part of the path counts, so a file inside x.app is not a package itself.
    for (const char* name : {"app", "x.apps", "notes.txt", "x.app/inner", ".app"})
        EXPECT_FALSE(hasPackageExtension(std::string("/h/") + name)) << name;
    // Only the last extension decides: archive.tar.GZ is recognised by its "GZ", whatever stands
    // before it.
    for (const char* name : {"archive.tar.GZ", "a.7Z", "Setup.dmg", "tool_1.2_amd64.deb", "tool-1.2.x86_64.RPM",
                             "Tool-x86_64.AppImage", "org.example.Tool.flatpak", "Tool.flatpakref", "tool_1.snap",
                             "linux-6.1.tar.xz", "src.tar.bz2", "backup.tar.zst", "site.TGZ", "a.xip"})
        EXPECT_TRUE(hasInstallerExtension(std::string("/h/") + name)) << name;
    // Near misses: an installer extension followed by another one, such as tool.deb.part, and
    // extensions that merely begin like a known one or cut it short, such as "debx" and "z". The
    // whole last extension has to match.
    for (const char* name : {"dmg", "deb", ".deb", "notes.txt", "tool.deb.part", "a.tar.xz.sig", "Tool.AppImage.zsync",
                             "a.debx", "a.xzz", "a.flatpakrepo", "a.snapshot", "a.z", "a.bz"})
        EXPECT_FALSE(hasInstallerExtension(std::string("/h/") + name)) << name;
}

}  // namespace
}  // namespace sparvel
