/*
 * Checks how folders left behind by removed apps are found and which of their files are offered. A
 * folder name is turned into a bundle identifier, the identifier and its shorter prefixes are
 * looked up among the installed apps, and a folder with no match becomes a scan root. Candidates
 * from such folders are later dropped when anything in the same folder was modified recently. The
 * installed apps are supplied as a callback, so the tests decide what counts as installed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FixtureTree.h"
#include "Leftovers.h"

namespace sparvel {
namespace {

using testing::FixtureTree;
using namespace std::chrono_literals;

TEST(BundleIdentifierTest, NamesAndTheirIdentifiers) {
    const struct {
        std::string name;
        std::optional<std::string> identifier;
    } cases[] = {
        {"com.example.Editor", "com.example.Editor"},
        {"com.example.Editor.savedState", "com.example.Editor"},
        {"de.beispiel.Über-App_2", "de.beispiel.Über-App_2"},  // letters beyond ASCII are alphanumerics
        {"com.example.e\xCC\x81", "com.example.e\xCC\x81"},    // a combining mark counts too
        {"com.example..tool", std::nullopt},                   // empty middle part
        {"com.example.tool.", std::nullopt},                   // empty last part
        {"com.example.my tool", std::nullopt},
        {"com.example.a+b", std::nullopt},
        {"org.example", std::nullopt},
        {"org.example.savedState", std::nullopt},              // two parts once the suffix is gone
        {"com.apple.Mail", std::nullopt},
        {"com.apple.Mail.savedState", std::nullopt},
        {"com.Apple.Mail", "com.Apple.Mail"},                  // the Apple prefix is compared exactly
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301", std::nullopt}, // a UUID has no dots
        {"com.example.\xFF", std::nullopt},                    // not UTF-8
        {"", std::nullopt},
    };
    // The names are checked from the whole string: the saved-state suffix is removed first, and
    // what remains needs at least three non-empty parts.
    for (const auto& c : cases) EXPECT_EQ(bundleIdentifier(c.name), c.identifier) << c.name;
}

TEST(HasInstalledAppTest, AsksLongerPrefixesFirstAndNeverBelowThreeParts) {
    std::vector<std::string> asked;
    // Saying no every time makes the lookup go through all the prefixes it is willing to ask for,
    // and records them in order.
    const InstalledAppCheck recordNone = [&](const std::string& id) {
        asked.push_back(id);
        return false;
    };
    EXPECT_FALSE(hasInstalledApp("com.example.editor.agent", recordNone));
    // Four parts are asked first, then three. The two-part prefix is never asked, since it would
    // match every app of one maker.
    EXPECT_EQ(asked, (std::vector<std::string>{"com.example.editor.agent", "com.example.editor"}));

    const std::set<std::string> installed = {"com.example.editor"};
    const InstalledAppCheck check = [&](const std::string& id) { return installed.count(id) > 0; };
    EXPECT_TRUE(hasInstalledApp("com.example.editor", check));
    EXPECT_TRUE(hasInstalledApp("com.example.editor.agent", check));
    EXPECT_FALSE(hasInstalledApp("com.example.other", check));

    // Would say yes only to the two-part prefix, so a lookup that went down that far would wrongly
    // find an app.
    const InstalledAppCheck onlyShort = [](const std::string& id) { return id == "com.example"; };
    EXPECT_FALSE(hasInstalledApp("com.example.editor", onlyShort));
    EXPECT_TRUE(hasInstalledApp("com.example.editor", InstalledAppCheck{}));  // no check: assume installed
}

TEST(LeftoverRootsTest, FindsUninstalledAppFoldersInLibraryOrder) {
    FixtureTree tree;
    tree.makeDir("Library/WebKit/com.example.gone");
    tree.makeDir("Library/Application Support/com.example.gone");
    tree.makeDir("Library/Application Support/org.sample.beta");
    tree.makeDir("Library/Application Support/com.example.editor");        // installed
    tree.makeDir("Library/Application Support/com.example.editor.agent");  // installed through its prefix
    tree.makeDir("Library/Application Support/Some App");                  // not an identifier
    tree.makeDir("Library/Application Support/3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    tree.writeText("Library/Application Support/com.example.file", "a file is no leftover");
    // The link's target is a leftover itself, so following the link would list a second root for
    // it.
    tree.symlink(tree.path("Library/WebKit/com.example.gone"), "Library/Application Support/com.example.link");
    tree.makeDir("Library/Saved Application State/com.example.gone.savedState");
    tree.makeDir("Library/Containers/com.apple.mail");

    // Only the editor is installed. Its agent is spared through the prefix, while the folder in
    // Containers is passed over because its name yields no identifier.
    const InstalledAppCheck check = [](const std::string& id) { return id == "com.example.editor"; };
    std::vector<std::string> urls;
    for (const ScanRoot& root : leftoverRoots(tree.root(), 5s, check)) {
        EXPECT_EQ(root.label, "Leftovers");
        EXPECT_EQ(root.category, Category::leftovers);
        EXPECT_EQ(root.cacheFolder, root.url);
        urls.push_back(root.url);
    }
    // The WebKit folder was created first but comes last, so the order does not follow creation.
    // The saved-state folder keeps its full name in the path, although its suffix is removed for
    // the lookup.
    EXPECT_EQ(urls, (std::vector<std::string>{
                        tree.path("Library/Application Support/com.example.gone"),
                        tree.path("Library/Application Support/org.sample.beta"),
                        tree.path("Library/Saved Application State/com.example.gone.savedState"),
                        tree.path("Library/WebKit/com.example.gone"),
                    }));
}

TEST(LeftoverRootsTest, MissingLibraryGivesNoRoots) {
    FixtureTree tree;
    // The callback reports nothing as installed, so the empty result comes from the missing folder
    // alone.
    EXPECT_TRUE(leftoverRoots(tree.root(), 5s, [](const std::string&) { return false; }).empty());
}

// The folder is stored in the candidate as well as in its path, because files are grouped by that
// field when recent ones are looked for.
Candidate leftover(const std::string& folder, const std::string& name, Date modified) {
    Candidate candidate;
    candidate.url = folder + "/" + name;
    candidate.category = Category::leftovers;
    candidate.cacheFolder = folder;
    candidate.modified = modified;
    return candidate;
}

TEST(DropRecentLeftoversTest, DropsWholeFoldersTouchedWithinThirtyDays) {
    const Date now = std::chrono::system_clock::now();
    const auto daysAgo = [&](double days) {
        return now - std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(days * 86400));
    };
    Candidate large;
    large.url = "/h/Documents/big";
    large.category = Category::large;
    large.modified = now;
    Candidate looseLeftover = leftover("/h/x", "loose", now);
    looseLeftover.cacheFolder.reset();  // without a folder it is never dropped

    std::vector<Candidate> candidates = {
        leftover("/h/recent", "old", daysAgo(900)),  leftover("/h/stale", "a", daysAgo(400)), large,
        leftover("/h/recent", "new", daysAgo(29)),   leftover("/h/stale", "b", daysAgo(31)),
        leftover("/h/edge", "exact", now - 2'592'000s), leftover("/h/edge2", "inside", now - 2'591'999s),
        looseLeftover,
    };
    // One file of 29 days takes its 900-day-old neighbour with it, while 400 and 31 days both
    // stay. The limit is 30 * 86400 = 2592000 seconds: a file of exactly that age is kept, and one
    // a second younger is dropped. The large file was modified just now but belongs to another
    // category, and the kept candidates stay in their original order.
    dropRecentLeftovers(candidates, now);
    std::vector<std::string> kept;
    for (const Candidate& candidate : candidates) kept.push_back(candidate.url);
    EXPECT_EQ(kept, (std::vector<std::string>{"/h/stale/a", "/h/Documents/big", "/h/stale/b", "/h/edge/exact",
                                              "/h/x/loose"}));
}

}  // namespace
}  // namespace sparvel
