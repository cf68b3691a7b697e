/*
 * Checks how the per-user cache and temporary folders are chosen from environment variables, how
 * an app is found by its desktop entry, and how a cache folder gets its display name. One global
 * environment builds a shared fixture tree and sets the variables before the first test, because
 * the folders kept for the process are fixed at their first use. The resolving functions read the
 * variables on each call, so their tests set them for one case at a time.
 */
#include "SystemPlaces.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "AppLookup.h"
#include "FixtureTree.h"
#include "ScopedVariable.h"
#include "UserFolders.h"

namespace sparvel {
namespace {

using testing::FixtureTree;
using testing::ScopedVariable;

// The per-user folders are resolved once per process, so the whole
// environment of this executable is set before any test runs: a private
// home, data folders with desktop entries, a cache folder reached through a
// link and a private temporary folder.
FixtureTree* places = nullptr;

class PlacesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        places = new FixtureTree();
        places->makeDir("home");
        places->makeDir("cache-real/org.example.cached");
        places->symlink("cache-real", "cache-link");
        places->makeDir("private-tmp");
        places->chmod("private-tmp", 0700);
        writeEntry("data/applications", "com.example.Editor", "[Desktop Entry]\nType=Application\nName=Editor Pro\n");
        // The German name comes before the plain one, so a reader that took the first key starting
        // with Name would answer Betrachter. The file holds `\s`, which an entry uses for a space.
        writeEntry("sys-one/applications", "org.sample.viewer.cache",
                   "# comment\n[Desktop Entry]\nName[de]=Betrachter\nName = Sample\\sViewer\nExec=viewer\n");
        writeEntry("sys-two/applications", "net.nameless.tool", "[Desktop Entry]\nType=Application\n");
        // The same identifier also stands in the user's data folder. A lookup that reached the
        // system folders first would answer System Editor instead of Editor Pro.
        writeEntry("sys-two/applications", "com.example.Editor", "[Desktop Entry]\nName=System Editor\n");
        writeEntry("sys-two/applications", "org.actions.only",
                   "[Desktop Entry]\nName[fr]=Outil\n\n[Desktop Action new]\nName=New Window\n");
        writeEntry("sys-two/applications", "org.empty.name", "[Desktop Entry]\nName=\n");
        places->makeDir("sys-two/applications/org.folder.app.desktop");
        writeEntry("relative/applications", "org.relative.app", "[Desktop Entry]\nName=Relative\n");
        // Lies one level above the applications folder, so the identifier `../escape` would reach
        // a real file if it were joined to the path unchecked.
        places->writeText("data/escape.desktop", "[Desktop Entry]\nName=Escaped\n");

        ::setenv("HOME", places->path("home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", places->path("data").c_str(), 1);
        // A relative item and an empty one stand between two good folders. The entries of sys-two
        // are found only if the search passes over both and goes on.
        const std::string dirs = places->path("sys-one") + ":relative::" + places->path("sys-two");
        ::setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", places->path("cache-link").c_str(), 1);
        ::setenv("TMPDIR", places->path("private-tmp").c_str(), 1);
        // So that the relative data folder would be found if it were not ignored.
        ASSERT_EQ(::chdir(places->root().c_str()), 0);
    }

    void TearDown() override {
        delete places;
        places = nullptr;
    }

private:
    static void writeEntry(const std::string& folder, const std::string& identifier, const std::string& text) {
        places->writeText(folder + "/" + identifier + ".desktop", text);
    }
};

// Runs during static initialisation, before the tests start. googletest takes ownership of the
// object and deletes it, so nothing here may.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new PlacesEnvironment);

TEST(SystemPlaces, PerUserFoldersAreResolvedOnceAndListedCacheFirst) {
    const auto cache = userCacheDirectory();
    const auto temporary = userTemporaryDirectory();
    EXPECT_EQ(cache, places->path("cache-real"));
    EXPECT_EQ(temporary, places->path("private-tmp"));
    {
        // Both variables now name other places. Functions that read the environment again would no
        // longer give the first answers.
        const ScopedVariable otherCache("XDG_CACHE_HOME", places->path("home").c_str());
        const ScopedVariable otherTemporary("TMPDIR", "/nonexistent");
        EXPECT_EQ(userCacheDirectory(), cache);
        EXPECT_EQ(userTemporaryDirectory(), temporary);
    }
    const std::vector<std::pair<std::string, bool>> expected{{places->path("cache-real"), true},
                                                             {places->path("private-tmp"), false}};
    EXPECT_EQ(extraSystemRoots(), expected);
}

TEST(SystemPlaces, TemporaryFolderMustBeTheUsersOwnAndClosedToOthers) {
    FixtureTree tree;
    tree.makeDir("mine");
    tree.chmod("mine", 0700);
    tree.symlink("mine", "link-to-mine");
    tree.makeDir("group-writable");
    tree.chmod("group-writable", 0770);
    tree.makeDir("others-writable");
    // Others may write here while the group has no access, so the check has to look at both sets
    // of permission bits.
    tree.chmod("others-writable", 0703);
    tree.makeDir("shared");
    // Write access for everybody plus the sticky bit, the usual mode of /tmp. The sticky bit does
    // not make a shared folder acceptable.
    tree.chmod("shared", 01777);
    tree.writeText("plain-file", "x");
    const std::string home = places->path("home");
    struct Case {
        std::string tmpdir;
        std::optional<std::string> expected;
    } cases[] = {
        {tree.path("mine"), tree.path("mine")},
        {tree.path("link-to-mine"), tree.path("mine")},
        {tree.path("mine") + "/", tree.path("mine")},
        {tree.path("group-writable"), std::nullopt},
        {tree.path("others-writable"), std::nullopt},
        {tree.path("shared"), std::nullopt},
        {tree.path("plain-file"), std::nullopt},
        {tree.path("missing"), std::nullopt},
        {"/tmp", std::nullopt},
        {"/", std::nullopt},
        {home, std::nullopt},
        {"relative/mine", std::nullopt},
        {"", std::nullopt},
    };
    // An accepted folder comes back with links resolved and without a trailing slash: both
    // `link-to-mine` and `mine/` give `mine`. The other cases give no value rather than a
    // fallback.
    for (const auto& [tmpdir, expected] : cases) {
        const ScopedVariable variable("TMPDIR", tmpdir.c_str());
        EXPECT_EQ(resolveUserTemporaryFolder(), expected) << tmpdir;
    }
    const ScopedVariable unset("TMPDIR", nullptr);
    EXPECT_EQ(resolveUserTemporaryFolder(), std::nullopt);
}

TEST(SystemPlaces, TemporaryFolderOwnedBySomeoneElseIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder away needs root";
    FixtureTree tree;
    const std::string theirs = tree.makeDir("theirs");
    // With mode 0700 the permission bits are in order, which leaves the owner as the reason to
    // refuse.
    tree.chmod("theirs", 0700);
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    const ScopedVariable variable("TMPDIR", theirs.c_str());
    EXPECT_EQ(resolveUserTemporaryFolder(), std::nullopt);
}

// A relative or unset XDG_CACHE_HOME falls back to `.cache` in the home folder. An absolute value
// is final: if it is missing, a plain file, the home folder or the root, there is no result even
// though `.cache` exists in that home.
TEST(SystemPlaces, CacheFolderComesFromTheXdgVariableOrTheHomeFolder) {
    FixtureTree tree;
    tree.makeDir("home-with-cache/.cache");
    tree.makeDir("home-without-cache");
    tree.writeText("cache-file", "x");
    struct Case {
        std::string home;
        const char* xdgCache;
        std::optional<std::string> expected;
    } cases[] = {
        {tree.path("home-with-cache"), nullptr, tree.path("home-with-cache/.cache")},
        {tree.path("home-with-cache"), "relative/cache", tree.path("home-with-cache/.cache")},
        {tree.path("home-without-cache"), nullptr, std::nullopt},
        {tree.path("home-without-cache"), "", std::nullopt},
        {tree.path("home-with-cache"), "/nonexistent/cache", std::nullopt},
        {tree.path("home-with-cache"), "CACHE_FILE", std::nullopt},
        {tree.path("home-with-cache"), "HOME", std::nullopt},
        {tree.path("home-with-cache"), "/", std::nullopt},
    };
    for (const auto& [home, xdgCache, expected] : cases) {
        // The table keeps C strings because it needs null for an unset variable. The words
        // CACHE_FILE and HOME are swapped here for paths known only at run time.
        std::string cache = xdgCache ? xdgCache : "";
        if (cache == "CACHE_FILE") cache = tree.path("cache-file");
        if (cache == "HOME") cache = home;
        const ScopedVariable homeVariable("HOME", home.c_str());
        const ScopedVariable cacheVariable("XDG_CACHE_HOME", xdgCache ? cache.c_str() : nullptr);
        EXPECT_EQ(resolveUserCacheFolder(), expected) << home << " " << cache;
    }
}

TEST(SystemPlaces, InstalledAppsAreFoundByTheirDesktopEntries) {
    struct Case {
        std::string identifier;
        std::optional<std::string> name;
    } cases[] = {
        {"com.example.Editor", "Editor Pro"},             // the user's entry wins over the system's
        {"org.sample.viewer.cache", "Sample Viewer"},     // unlocalised key, spaces around "=", escapes
        {"net.nameless.tool", "net.nameless.tool"},       // no Name: the file name
        {"org.actions.only", "org.actions.only"},         // Name only in another group or localised
        {"org.empty.name", "org.empty.name"},             // an empty Name is no name
        {"org.folder.app", std::nullopt},                 // a folder is not an entry
        {"org.relative.app", std::nullopt},               // relative data folders are ignored
        {"com.example.Missing", std::nullopt},
        {"../escape", std::nullopt},                      // must not leave the applications folder
        {"applications/../../escape", std::nullopt},
        {"", std::nullopt},
        {std::string("com.example.Editor\0x", 20), std::nullopt},
    };
    // Both functions must agree: an app counts as installed exactly when it gets a name, and an
    // entry without a usable Name still gets its identifier. The last identifier is built with its
    // length, 20 bytes, so that the null byte and the x after the 18 known characters are kept.
    for (const auto& [identifier, name] : cases) {
        EXPECT_EQ(appName(identifier), name) << identifier;
        EXPECT_EQ(isAppInstalled(identifier), name.has_value()) << identifier;
    }
}

TEST(SystemPlaces, DesktopEntryNameReadsOnlyTheMainGroup) {
    EXPECT_EQ(desktopEntryName("[Desktop Entry]\r\nName=Windows Lines\r\n"), "Windows Lines");
    EXPECT_EQ(desktopEntryName("Name=Before any group\n[Desktop Entry]\nType=Application\n"), std::nullopt);
    EXPECT_EQ(desktopEntryName("[Desktop Entry]\nNameSuffix=x\nName=Right\nName=Second\n"), "Right");
    // The escapes for tab and backslash are decoded, while the unknown `\q` stays as written. The
    // text also ends without a line break.
    EXPECT_EQ(desktopEntryName("[Desktop Entry]\nName=Tab\\tand\\\\slash\\q"), "Tab\tand\\slash\\q");
    EXPECT_EQ(desktopEntryName(""), std::nullopt);
}

TEST(SystemPlaces, CacheFolderNames) {
    FixtureTree tree;
    struct Case {
        std::string folder;
        std::string expected;
    } cases[] = {
        {tree.path("Library/Caches/com.example.Editor"), "Editor Pro"},
        {tree.path("Library/Caches/com.example.Editor/"), "Editor Pro"},
        {places->path("private-tmp"), "Temporary files"},
        {places->path("private-tmp") + "/", "Temporary files"},
        {places->path("cache-real"), "System cache files"},
        {places->path("cache-link"), "cache-link"},  // the resolved path is the per-user folder, not the link
        {places->path("cache-real/org.example.cached"), "org.example.cached"},
        {tree.path("Library/Caches"), "Loose cache files"},
        {tree.path("Library/caches"), "caches"},
        {tree.path("Library/Caches/com.unknown.app"), "com.unknown.app"},
        {tree.path("Containers/01234567-89abc-def0-1234-56789abcdef"), "01234567-89abc-def0-1234-56789abcdef"},
        {tree.path("Containers/0123456g-89ab-cdef-0123-456789abcdef"), "0123456g-89ab-cdef-0123-456789abcdef"},
    };
    // The two Containers names look like UUIDs but are not: the first has groups of 8, 5, 4, 4 and
    // 11 digits, the second contains a `g`. Both therefore keep their own names.
    for (const auto& [folder, expected] : cases) EXPECT_EQ(cacheFolderName(folder), expected) << folder;
}

TEST(SystemPlaces, ContainersNamedByAUuidAreNamedFromTheirCaches) {
    FixtureTree tree;
    // Builds one container with a cache folder per name and returns its path. The calls in the
    // table below therefore create the folders before the loop asks for names.
    const auto container = [&](const std::string& uuid, const std::vector<std::string>& cacheNames) {
        tree.makeDir(uuid + "/Data/Library/Caches");
        for (const auto& name : cacheNames) tree.makeDir(uuid + "/Data/Library/Caches/" + name);
        return tree.path(uuid);
    };
    struct Case {
        std::string folder;
        std::string expected;
    } cases[] = {
        {container("0A1B2C3D-4E5F-6789-ABCD-EF0123456789", {"com.example.tool", "org.sample.viewer.cache"}),
         "Sample Viewer"},
        {container("0a1b2c3d-4e5f-6789-abcd-ef0123456780", {"org.sample.viewer", "com.example.tool"}),
         "com.example.tool"},
        {container("11111111-2222-3333-4444-555555555555",
                   {"com.apple.Safari.SafeBrowsing", "two.parts", "one", "a..b", ".x.y"}),
         "Sandboxed app"},
        {container("22222222-2222-3333-4444-555555555555", {"zeta.b.c", "Zeta.b.c", "a..b.c"}), "Zeta.b.c"},
        {container("33333333-2222-3333-4444-555555555555", {"com.apple.x", "net.nameless.tool"}), "net.nameless.tool"},
        {tree.makeDir("44444444-2222-3333-4444-555555555555"), "Sandboxed app"},
    };
    // An installed app wins over a name that is not installed, as Sample Viewer does although
    // com.example.tool sorts first. Otherwise byte order decides, so `Zeta.b.c` precedes
    // `zeta.b.c`. Names with fewer than three parts or with an empty part are passed over, as is
    // com.apple.Safari.SafeBrowsing. With no candidate left, or no Caches folder, the general name
    // is used.
    for (const auto& [folder, expected] : cases) EXPECT_EQ(cacheFolderName(folder), expected) << folder;
}

}  // namespace
}  // namespace sparvel
