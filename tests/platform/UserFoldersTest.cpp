/*
 * Checks how the text of a user-dirs.dirs file becomes a map from XDG key to absolute folder. The
 * first two tests hand parseUserDirectories literal text and a home path; the last lets
 * userDirectories find the file itself. XDG_CONFIG_HOME steers that search and is set through
 * scoped objects, so an expectation has to stand in the block of its variable.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FixtureTree.h"
#include "ScopedVariable.h"
#include "UserFolders.h"

namespace sparvel {
namespace {

using Folders = std::map<std::string, std::string>;

TEST(UserDirectories, ReadsTheLinesXdgUserDirsWrites) {
    // The download line is split after \xA9 because the c that follows is a hexadecimal digit and
    // would be read as part of the escape.
    const std::string text =
        "# This file is written by xdg-user-dirs-update\n"
        "# If you want to change or add directories, just edit the line you're\n"
        "XDG_DESKTOP_DIR=\"$HOME/\"\n"
        "XDG_DOWNLOAD_DIR=\"$HOME/T\xC3\xA9l\xC3\xA9" "chargements\"\n"
        "  XDG_DOCUMENTS_DIR = \"$HOME/My \\\"Docs\\\" \\$1\\\\x\"\n"
        "XDG_MUSIC_DIR=\"/srv/music/\"\n"
        "XDG_VIDEOS_DIR=\"$HOME\"\n"
        "XDG_PICTURES_DIR=\"$HOME//Pictures//\"\n";
    // $HOME becomes the second argument, escaped characters lose their backslash and surplus
    // slashes go, so $HOME//Pictures// gives /home/u/Pictures.
    EXPECT_EQ(parseUserDirectories(text, "/home/u"),
              (Folders{{"XDG_DESKTOP_DIR", "/home/u"},
                       {"XDG_DOWNLOAD_DIR", "/home/u/T\xC3\xA9l\xC3\xA9" "chargements"},
                       {"XDG_DOCUMENTS_DIR", "/home/u/My \"Docs\" $1\\x"},
                       {"XDG_MUSIC_DIR", "/srv/music"},
                       {"XDG_VIDEOS_DIR", "/home/u"},
                       {"XDG_PICTURES_DIR", "/home/u/Pictures"}}));
}

TEST(UserDirectories, LeavesOutLinesOfAnotherForm) {
    // $HOMEPAGE must not match as $HOME followed by PAGE, and an empty value yields no entry
    // rather than an empty path.
    const char* lines[] = {
        "#XDG_DOWNLOAD_DIR=\"$HOME/Commented\"",
        "XDG_DOWNLOAD_DIR=$HOME/Unquoted",
        "XDG_DOWNLOAD_DIR=\"$HOME/Unclosed",
        "XDG_DOWNLOAD_DIR=\"Relative/Path\"",
        "XDG_DOWNLOAD_DIR=\"$HOMEPAGE/x\"",
        "XDG_DOWNLOAD_DIR=\"\"",
        "=\"$HOME/NoKey\"",
        "just words",
    };
    for (const char* line : lines) EXPECT_EQ(parseUserDirectories(line, "/home/u"), Folders{}) << line;
}

TEST(UserDirectories, ReadsTheFileOfTheConfigFolder) {
    testing::FixtureTree tree;
    tree.writeText("home/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    tree.writeText("config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Musique\"\n");
    const std::string home = tree.path("home");
    {
        const testing::ScopedVariable unset{"XDG_CONFIG_HOME", nullptr};
        EXPECT_EQ(userDirectories(home), (Folders{{"XDG_MUSIC_DIR", home + "/Musik"}}));
    }
    {
        const testing::ScopedVariable configured{"XDG_CONFIG_HOME", tree.path("config")};
        EXPECT_EQ(userDirectories(home), (Folders{{"XDG_MUSIC_DIR", home + "/Musique"}}));
    }
    {
        const testing::ScopedVariable relative{"XDG_CONFIG_HOME", "config"};  // not absolute: the default
        EXPECT_EQ(userDirectories(home), (Folders{{"XDG_MUSIC_DIR", home + "/Musik"}}));
    }
    const testing::ScopedVariable missing{"XDG_CONFIG_HOME", tree.path("nowhere")};
    EXPECT_EQ(userDirectories(home), Folders{});
}

}  // namespace
}  // namespace sparvel
