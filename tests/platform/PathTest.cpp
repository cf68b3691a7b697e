/*
 * Checks the path helpers against tables of inputs and expected results. Apart from the last test,
 * which resolves links in a real folder tree, the cases are plain strings and their paths need not
 * exist.
 */
#include "Path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FixtureTree.h"

namespace sparvel {
namespace {

using testing::FixtureTree;

TEST(PathTest, ComponentsOfEveryShapeOfPath) {
    struct Case {
        std::string path;
        std::string parent;
        std::string last;
    };
    const std::vector<Case> cases = {
        {"/a/b", "/a", "b"},
        {"/a/b/", "/a", "b"},          // trailing slashes are ignored
        {"/a/b//", "/a", "b"},
        {"/a", "/", "a"},
        {"/", "/", "/"},
        {"//", "/", "/"},
        {"b", ".", "b"},               // no slash: the current folder holds it
        {"b/", ".", "b"},
        {"", ".", ""},
        {"a/b", "a", "b"},
        {"/a/über café", "/a", "über café"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parentPath(c.path), c.parent) << c.path;
        // Stripping the slashes first must not change the parent. For "/" and "//" this requires
        // one slash to remain: an empty result would have the parent "." instead of "/".
        EXPECT_EQ(parentPath(withoutTrailingSlashes(c.path)), c.parent) << c.path;
        EXPECT_EQ(lastPathComponent(c.path), c.last) << c.path;
    }
}

TEST(PathTest, SplittingAtTheLastSlashKeepsEveryByte) {
    struct Case {
        std::string path;
        std::string folder;
        std::string name;
    };
    // Folder and name joined give back the exact input. So "/a/b/" has an empty name here, while
    // lastPathComponent() ignores the trailing slash and answers "b".
    const std::vector<Case> cases = {
        {"/a/b", "/a/", "b"}, {"/a/b/", "/a/b/", ""}, {"/b", "/", "b"}, {"b", "", "b"}, {"", "", ""},
    };
    for (const Case& c : cases) {
        const auto [folder, name] = splitAtLastSlash(c.path);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

TEST(PathTest, AppendingAComponentAddsOneSlash) {
    struct Case {
        std::string base;
        std::string component;
        std::string joined;
    };
    // An empty base acts like the root, an empty component leaves the base unchanged, and a
    // component that contains slashes is appended whole.
    const std::vector<Case> cases = {
        {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"}, {"/", "b", "/b"},
        {"", "b", "/b"},     {"/a", "", "/a"},     {"/a", "b/c", "/a/b/c"},
    };
    for (const Case& c : cases) EXPECT_EQ(appendingPathComponent(c.base, c.component), c.joined) << c.base;
}

TEST(PathTest, AbsoluteMeansALeadingSlash) {
    EXPECT_TRUE(isAbsolute("/"));
    EXPECT_TRUE(isAbsolute("/a"));
    EXPECT_FALSE(isAbsolute("a/b"));
    EXPECT_FALSE(isAbsolute(""));
}

TEST(PathTest, AFolderIsAtOrAboveItselfAndWhatItHolds) {
    struct Case {
        std::string folder;
        std::string path;
        bool atOrAbove;
    };
    // The match has to end at a component boundary: "/home/an" is a prefix of "/home/ana" as text,
    // but not a folder above it.
    const std::vector<Case> cases = {
        {"/home/ana", "/home/ana", true},      {"/home/ana/", "/home/ana", true},
        {"/home", "/home/ana", true},          {"/", "/home/ana", true},
        {"/home/an", "/home/ana", false},      {"/home/ana/Music", "/home/ana", false},
        {"/home/cafe\xcc\x81", "/home/caf\xc3\xa9/x", true},  // canonically equivalent names
    };
    for (const Case& c : cases) EXPECT_EQ(isAtOrAbove(c.folder, c.path), c.atOrAbove) << c.folder << " " << c.path;
}

TEST(PathTest, ResolvingFollowsLinksAndFailsForMissingParts) {
    FixtureTree tree;
    tree.makeDir("Real/Inner");
    tree.symlink(tree.path("Real"), "Link");
    // The expected path comes straight from the fixture, so this holds only while the root of the
    // tree has no link in its own path.
    EXPECT_EQ(resolvedPath(tree.path("Link/Inner")), tree.path("Real/Inner"));
    EXPECT_EQ(resolvedPath(tree.path("Real/./Inner/..")), tree.path("Real"));
    // A missing part gives nullopt rather than a partly resolved path, and so does an empty path,
    // which does not stand for the current folder.
    EXPECT_EQ(resolvedPath(tree.path("Missing")), std::nullopt);
    EXPECT_EQ(resolvedPath(""), std::nullopt);
}

}  // namespace
}  // namespace sparvel
