/*
 * Checks which folders a scan starts from and in what order: the labelled base list, the standard
 * folders behind it, the full root list built from the options, and the check that decides whether
 * one root is walked. The tests arrange folders in a fixture tree that stands for the home, set
 * fields of a shared ScanOptions and compare whole lists, so order counts as much as content. The
 * two environment overrides are fixture members, so they are in place before SetUp and before a
 * list is built. Much of the code under test reads the disk at call time, so folders have to be
 * created before the call that should see them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FixtureTree.h"
#include "ScanRoots.h"
#include "ScopedVariable.h"

namespace sparvel {
namespace {

using testing::FixtureTree;

// A home folder in a fixture, with its trash inside the fixture too.
class RootListTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.home = tree.root();
        options.timeout = std::chrono::seconds(5);
    }

    // Keeps only the labels, in list order, so one comparison covers both presence and order. Urls
    // and categories are lost here and need their own expectations.
    std::vector<std::string> labels(const std::vector<BaseEntry>& entries) {
        std::vector<std::string> result;
        for (const BaseEntry& entry : entries) result.push_back(entry.label);
        return result;
    }

    // Has to stay ahead of dataHome: members are initialised in declaration order, and dataHome
    // calls tree.path() in its initialiser.
    FixtureTree tree;
    // Puts the trash at .xdg/Trash/files in the tree, while its entry keeps the label ".Trash".
    const testing::ScopedVariable dataHome{"XDG_DATA_HOME", tree.path(".xdg")};
    const testing::ScopedVariable configHome{"XDG_CONFIG_HOME", nullptr};  // the home's own .config
    ScanOptions options;
};

// Pairs names with labels by position, so names must follow the label order and hold at most six
// items; a seventh would read past the array. The label stays fixed when the folder differs:
// "Videos" at index 3 becomes {"Movies", home + "/Videos"}.
std::vector<StandardFolder> standardIn(const std::string& home, const std::vector<std::string>& names) {
    const char* labels[] = {"Downloads", "Desktop", "Documents", "Movies", "Music", "Pictures"};
    std::vector<StandardFolder> folders;
    for (size_t i = 0; i < names.size(); ++i) folders.push_back({labels[i], home + "/" + names[i]});
    return folders;
}

const std::string mailDownloads = "Library/Containers/com.apple.mail/Data/Library/Mail Downloads";
// Used both as a label and, after home + "/", as a path, hence no leading slash.
const std::string derivedData = "Library/Developer/Xcode/DerivedData";

TEST_F(RootListTest, StandardBaseListHasFixedOrderAndCategories) {
    tree.makeDir("Code");  // only a deep scan adds other folders
    const std::vector<BaseEntry> entries = baseList(options);
    // The test creates none of the listed folders, so an entry here does not depend on its folder
    // existing.
    EXPECT_EQ(labels(entries), (std::vector<std::string>{"Downloads", "Desktop", "Documents", "Movies", "Music",
                                                         "Pictures", "Library/Caches", "Library/Logs", ".Trash"}));
    // The category is optional. The six standard folders have none, and the three maintenance
    // entries behind them do.
    for (size_t i = 0; i < 6; ++i) EXPECT_FALSE(entries[i].category) << entries[i].label;
    EXPECT_EQ(entries[6].category, Category::caches);
    EXPECT_EQ(entries[7].category, Category::logs);
    EXPECT_EQ(entries[8].category, Category::trash);
}

TEST_F(RootListTest, DeepScanInsertsOtherHomeFoldersAfterPicturesInDescendingOrder) {
    for (const char* folder : {"Code", "Books", "Library", "Applications", "Music", "Zeta Ü", ".config"})
        tree.makeDir(folder);
    tree.writeText("notes", "a plain file is not a root");
    tree.symlink(tree.path("Code"), "CodeLink");  // a link is not a folder here
    options.deepScan = true;
    // The two options add different entries: the deep scan brings the mail downloads, as the
    // user-dirs test shows without this flag, and includeXcode brings the derived data. Of the
    // folders made above, Music is already a standard entry, and Library, Applications and the
    // hidden .config are left out, so Zeta Ü, Code and Books remain.
    options.includeXcode = true;
    EXPECT_EQ(labels(baseList(options)),
              (std::vector<std::string>{"Downloads", "Desktop", "Documents", "Movies", "Music", "Pictures", "Zeta Ü",
                                        "Code", "Books", "Library/Caches", "Library/Logs", mailDownloads, derivedData,
                                        ".Trash"}));
}

TEST_F(RootListTest, WithoutUserDirsEachStandardFolderHasItsOwnNameAndMoviesMayBeVideos) {
    const std::string home = tree.root();
    const std::vector<std::string> ownNames = {"Downloads", "Desktop", "Documents", "Movies", "Music", "Pictures"};
    EXPECT_EQ(standardFolders(home), standardIn(home, ownNames));
    // The choice depends on what exists: with neither folder the name is Movies, with Videos alone
    // it is Videos, and once both exist Movies wins again.
    tree.makeDir("Videos");
    EXPECT_EQ(standardFolders(home),
              standardIn(home, {"Downloads", "Desktop", "Documents", "Videos", "Music", "Pictures"}));
    tree.makeDir("Movies");
    EXPECT_EQ(standardFolders(home), standardIn(home, ownNames));
}

TEST_F(RootListTest, UserDirsRootsTheStandardFoldersAndALineNamingTheHomeDisablesOne) {
    const std::string home = tree.root();
    // Desktop names the home itself, trailing slash included, and Pictures names "/"; both entries
    // disappear. Documents has no line and keeps its default folder. The literals are split after
    // \xA9 because a hex escape would otherwise swallow the following "c" as another hex digit.
    tree.writeText(".config/user-dirs.dirs",
                   "XDG_DESKTOP_DIR=\"$HOME/\"\n"
                   "XDG_DOWNLOAD_DIR=\"$HOME/T\xC3\xA9l\xC3\xA9" "chargements\"\n"
                   "XDG_TEMPLATES_DIR=\"$HOME/Mod\xC3\xA8les\"\n"
                   "XDG_MUSIC_DIR=\"" + tree.path("Shared/Musique") + "\"\n"
                   "XDG_PICTURES_DIR=\"/\"\n"
                   "XDG_VIDEOS_DIR=\"$HOME/Vid\xC3\xA9os\"\n");
    // The result keeps the fixed label order, not that of the file: Movies precedes Music although
    // the music line comes first.
    EXPECT_EQ(standardFolders(home), (std::vector<StandardFolder>{
                                         {"Downloads", home + "/T\xC3\xA9l\xC3\xA9" "chargements"},
                                         {"Documents", home + "/Documents"},
                                         {"Movies", home + "/Vid\xC3\xA9os"},
                                         {"Music", home + "/Shared/Musique"},
                                     }));

    // The deep scan's other folders leave out the standard folders under any
    // name, and a folder named like a standard label.
    for (const char* folder : {"T\xC3\xA9l\xC3\xA9" "chargements", "Vid\xC3\xA9os", "Shared", "Downloads", "Desktop",
                               "Mod\xC3\xA8les"})
        tree.makeDir(folder);
    options.deepScan = true;
    const std::vector<BaseEntry> entries = baseList(options);
    // Shared is listed although the Music folder lies inside it, because just the standard folder
    // itself is left out, not its parents. The templates folder has no standard label, so it
    // counts as an ordinary folder.
    EXPECT_EQ(labels(entries), (std::vector<std::string>{"Downloads", "Documents", "Movies", "Music", "Shared",
                                                         "Mod\xC3\xA8les", "Library/Caches", "Library/Logs",
                                                         mailDownloads, ".Trash"}));
    // Labels cannot show which folder was chosen, so three urls are checked too. With Desktop and
    // Pictures gone, the other folders start at index 4.
    EXPECT_EQ(entries[0].url, home + "/T\xC3\xA9l\xC3\xA9" "chargements");
    EXPECT_EQ(entries[4].url, home + "/Shared");
    EXPECT_EQ(entries[6].url, home + "/Library/Caches");
}

TEST_F(RootListTest, MaintenanceOnlyKeepsLabelledRootsThenContainersThenSystemRoots) {
    // Created in reverse of the expected order, so the result shows sorting rather than creation
    // order. The Caches folders inside the containers are not created, yet their roots are listed.
    tree.makeDir("Library/Containers/org.b.app");
    tree.makeDir("Library/Containers/com.a.app");
    options.maintenanceOnly = true;
    options.includeXcode = true;
    // The flag decides the fourth field of the root: true leaves it empty, false sets it to the
    // root's own path.
    options.systemRoots = {{"/var/cache/u", true}, {"/var/tmp/u", false}};
    const std::string home = tree.root();
    const std::vector<ScanRoot> expected = {
        {home + "/Library/Caches", "Library/Caches", Category::caches, std::nullopt},
        {home + "/Library/Logs", "Library/Logs", Category::logs, std::nullopt},
        {home + "/" + derivedData, derivedData, Category::builds, std::nullopt},
        {tree.path(".xdg/Trash/files"), ".Trash", Category::trash, std::nullopt},
        {home + "/Library/Containers/com.a.app/Data/Library/Caches", "Containers", Category::caches,
         home + "/Library/Containers/com.a.app"},
        {home + "/Library/Containers/org.b.app/Data/Library/Caches", "Containers", Category::caches,
         home + "/Library/Containers/org.b.app"},
        {"/var/cache/u", "System", Category::caches, std::nullopt},
        {"/var/tmp/u", "System", Category::caches, "/var/tmp/u"},
    };
    EXPECT_EQ(scanRoots(options), expected);
}

TEST_F(RootListTest, LeftoverRootsComeFirstInDeepScans) {
    tree.makeDir("Library/Application Support/com.example.gone");
    options.deepScan = true;
    // Reports every identifier as not installed, so the folder above counts as a leftover.
    options.isInstalled = [](const std::string&) { return false; };
    const std::vector<ScanRoot> roots = scanRoots(options);
    // An assertion that stops the test, because front() on an empty vector is undefined.
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), (ScanRoot{tree.path("Library/Application Support/com.example.gone"), "Leftovers",
                                       Category::leftovers, tree.path("Library/Application Support/com.example.gone")}));
    EXPECT_EQ(roots[1].label, "Downloads");

    options.isInstalled = nullptr;  // no check: no leftover search
    EXPECT_EQ(scanRoots(options).front().label, "Downloads");
}

TEST_F(RootListTest, ChosenFolderIsTheOnlyRoot) {
    tree.makeDir("Library/Containers/com.a.app");
    tree.makeDir("Library/Application Support/com.example.gone");
    options.folder = tree.path("Projects");
    // Turns on the other sources of roots as well, so a single result proves that the chosen
    // folder overrides them. Its label is the last path component, and the folder itself is not
    // created.
    options.deepScan = options.includeXcode = options.maintenanceOnly = true;
    options.systemRoots = {{"/var/cache/u", true}};
    options.isInstalled = [](const std::string&) { return false; };
    EXPECT_EQ(scanRoots(options),
              (std::vector<ScanRoot>{{tree.path("Projects"), "Projects", std::nullopt, std::nullopt}}));
}

TEST_F(RootListTest, RootChecksRefuseLinksAndNonFolders) {
    tree.makeDir("Real/Inner");
    tree.symlink(tree.path("Real"), "Link");
    tree.writeText("File", "x");
    const auto outcome = [](const std::string& path) { return checkRoot(path).outcome; };
    EXPECT_EQ(outcome(tree.path("Missing")), RootCheck::Outcome::missing);
    EXPECT_EQ(outcome(tree.path("Link")), RootCheck::Outcome::skipped);        // the root itself is a link
    EXPECT_EQ(outcome(tree.path("File")), RootCheck::Outcome::skipped);        // not a folder
    EXPECT_EQ(outcome(tree.path("Link/Inner")), RootCheck::Outcome::walk);     // only the last component counts
    EXPECT_EQ(outcome(tree.path("File/Inner")), RootCheck::Outcome::denied);   // ENOTDIR is not "missing"
    // The trailing slash is accepted and does not survive into realURL. Comparing with tree.path()
    // also relies on the tree's own root being free of links.
    const RootCheck real = checkRoot(tree.path("Real") + "/");
    EXPECT_EQ(real.outcome, RootCheck::Outcome::walk);
    EXPECT_EQ(real.realURL, tree.path("Real"));
    EXPECT_EQ(checkRoot(tree.path("Link/Inner")).realURL, tree.path("Real/Inner"));
}

}  // namespace
}  // namespace sparvel
