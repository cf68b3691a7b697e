/*
 * Checks GraphicsCaches in two ways. The plain tests call its functions on files laid out in a
 * fixture tree. The window tests run the FirstScreen program as a child process under a virtual
 * display, with its folders redirected into a fixture home, and judge it by its exit status, its
 * error output and the files it leaves behind. They are skipped where the display or, for the
 * full-disk test, the small volume cannot be set up.
 */
#include "GraphicsCaches.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ChildProcess.h"
#include "FixtureTree.h"
#include "ScopedVariable.h"
#include "SmallVolume.h"
#include "VirtualDisplay.h"

namespace sparvel::testing {
namespace {

namespace fs = std::filesystem;

// A shader file as Qt's shader builder stores it: the serialised shader compressed behind its length.
QByteArray wholeShaderFile() { return qCompress(QByteArray("a serialised shader ").repeated(40)); }

// A file that cannot be opened reads as empty, which no whole shader file is, so the checks on the
// contents fail for it as well.
QByteArray readFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The length is passed explicitly because the bytes may contain zeros, which would end a C string
// early.
void writeFile(FixtureTree& tree, const std::string& relative, const QByteArray& bytes) {
    tree.writeText(relative, std::string_view(bytes.constData(), size_t(bytes.size())));
}

TEST(GraphicsCachesTest, OnlyWholeShaderFilesAreKept) {
    const QByteArray whole = wholeShaderFile();
    QByteArray damaged = whole;
    // XOR with a nonzero value is certain to change the byte. The length in front stays intact, so
    // the damage shows only when the data is decompressed.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5a);
    struct Case {
        std::string relative;
        QByteArray bytes;
        bool kept;
    };
    const std::string builder = "cache/_qt_QGfxShaderBuilder_6.4.2/";
    // Each broken file fails in its own way. qCompress puts the uncompressed length in the first 4
    // bytes: "length-only" has nothing after it, and "zero-length" has the full data behind a
    // length of 0. The last two cases differ from "empty" only in their extension or folder, and
    // must survive although they are empty too.
    const std::vector<Case> cases{
        {builder + "whole.qsb", whole, true},
        {builder + "empty.qsb", {}, false},
        {builder + "truncated.qsb", whole.left(whole.size() / 2), false},
        {builder + "damaged.qsb", damaged, false},
        {builder + "length-only.qsb", whole.left(4), false},
        {builder + "zero-length.qsb", QByteArray(4, '\0') + whole.mid(4), false},
        // Only the builder's shader files are its to judge.
        {builder + "notes.txt", {}, true},
        {"cache/elsewhere/empty.qsb", {}, true},
    };
    FixtureTree tree;
    for (const Case& c : cases) writeFile(tree, c.relative, c.bytes);

    // Five cases have `kept` false. The count alone would not tell which files went, so each one
    // is looked up as well.
    EXPECT_EQ(GraphicsCaches::removeUnreadableShaderFiles(QString::fromStdString(tree.path("cache"))), 5);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(tree.path(c.relative)), c.kept) << c.relative;
    // The whole file must also keep its contents, not merely exist.
    EXPECT_EQ(readFile(tree.path(builder + "whole.qsb")), whole);
}

TEST(GraphicsCachesTest, RoomIsReadFromTheNearestFolderThatExists) {
    FixtureTree tree;
    // None of the three folders exists, so the answer has to come from the tree's own root.
    const auto room = GraphicsCaches::availableBytes(QString::fromStdString(tree.path("not/made/yet")));
    ASSERT_TRUE(room.has_value());
    EXPECT_GT(*room, 0);
}

// The real window, started by the FirstScreen program on a home made here, under a display of its own.
class WindowStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = std::make_unique<VirtualDisplay>();
        // A skip in SetUp also keeps the test's body from running, so the tests can rely on a
        // started display.
        if (!display_->started()) GTEST_SKIP() << display_->whyNot();
    }

    // Starts the window with its home, cache, data and settings folders in `home`; "--clean" also scans,
    // deletes the Trash item and empties the Trash.
    ChildProcess::Finished start(const std::string& home, const std::vector<std::string>& arguments = {}) {
        // These objects live until start() returns, so the variables are in force while the child
        // is started and run.
        const ScopedVariable display("DISPLAY", display_->name().c_str());
        const ScopedVariable platform("QT_QPA_PLATFORM", "xcb");
        const ScopedVariable homeVariable("HOME", home.c_str());
        const ScopedVariable cache("XDG_CACHE_HOME", (home + "/.cache").c_str());
        const ScopedVariable data("XDG_DATA_HOME", (home + "/.local/share").c_str());
        const ScopedVariable config("XDG_CONFIG_HOME", (home + "/.config").c_str());
        ChildProcess::Request request;
        request.program = SPARVEL_FIRST_SCREEN;
        request.arguments = arguments;
        request.errorOutput = ChildProcess::ErrorOutput::capture;
        // FirstScreen gives up on a single wait after 60 seconds and prints which step failed. The
        // longer limit here leaves it time to do so.
        request.timeoutSeconds = 240;
        const ChildProcess::Outcome outcome = ChildProcess::run(request);
        if (const auto* finished = std::get_if<ChildProcess::Finished>(&outcome)) return *finished;
        // The failure is recorded without returning, because gtest's fatal macros cannot be used
        // in a function that returns a value.
        ADD_FAILURE() << "the window's program did not start";
        return {};
    }

    // A cache folder that was never made gives an empty list; the directory iterator would throw
    // on it. The order of the files is unspecified, so callers should compare numbers or look at
    // each file.
    static std::vector<std::string> shaderFiles(const std::string& home) {
        std::vector<std::string> files;
        const fs::path cache = fs::path(home) / ".cache/Sparvel/Sparvel";
        if (!fs::exists(cache)) return files;
        for (const auto& entry : fs::recursive_directory_iterator(cache))
            if (entry.path().extension() == ".qsb") files.push_back(entry.path());
        return files;
    }

    std::unique_ptr<VirtualDisplay> display_;
};

TEST_F(WindowStartTest, StartsOnAFullDiskAndScansDeletesAndEmptiesTheTrash) {
    FixtureTree tree;
    const std::string mountPoint = tree.makeDir("volume");
    // Declared after the tree, so it is destroyed before the tree that holds its mount point.
    const SmallVolume volume(mountPoint, 2 * 1024 * 1024);
    if (!volume.mounted()) GTEST_SKIP() << volume.whyNot();
    // Made only after mounting, so the home lies on the small volume and not in the folder beneath
    // it.
    const std::string home = tree.makeDir("volume/home");
    tree.makeDir("volume/home/.cache");
    tree.makeDir("volume/home/.config");
    const std::string trash = tree.makeDir("volume/home/.local/share/Trash/files");
    tree.makeDir("volume/home/.local/share/Trash/info");
    tree.writeText("volume/home/.local/share/Trash/files/old notes.txt", "a note from last year");
    // Hidden, so the scan leaves it out; only emptying the Trash removes it.
    tree.writeText("volume/home/.local/share/Trash/files/.hidden", "a hidden file");
    // Comes after all the folders and Trash files, which would find no room later. It is asserted
    // because a volume with space left would let the test pass without showing anything.
    ASSERT_TRUE(volume.fill("filler"));

    const ChildProcess::Finished run = start(home, {"--clean"});
    // Has to stop the test when there is no status, since the next line dereferences it.
    ASSERT_TRUE(run.exitStatus.has_value()) << "the window died by a signal\n" << run.standardError;
    EXPECT_EQ(*run.exitStatus, 0) << run.standardError;
    // Covers both steps of the run: deleting the listed note and emptying the Trash of the hidden
    // file.
    EXPECT_TRUE(fs::is_empty(trash));
    // The driver's cache was off, so it made no index it could not fill.
    EXPECT_FALSE(fs::exists(home + "/.cache/mesa_shader_cache/index"));
}

// Runs the window twice on the same home: the first run fills the shader cache, the files are then
// broken, and the second run has to cope with them.
TEST_F(WindowStartTest, EmptyOrCutShaderFilesAreBuiltAgainWithoutAnError) {
    FixtureTree tree;
    const std::string home = tree.makeDir("home");
    const ChildProcess::Finished first = start(home);
    // An optional without a value is not equal to 0, so a run that ended by a signal fails here
    // too.
    ASSERT_EQ(first.exitStatus, 0) << first.standardError;
    const std::vector<std::string> files = shaderFiles(home);
    ASSERT_FALSE(files.empty()) << "the home screen built no shader file";
    // Alternates the two kinds of damage: of five files, 0, 2 and 4 are emptied and 1 and 3 are
    // cut to half their size.
    for (size_t i = 0; i < files.size(); ++i)
        fs::resize_file(files[i], i % 2 == 0 ? 0 : fs::file_size(files[i]) / 2);

    const ChildProcess::Finished second = start(home);
    ASSERT_EQ(second.exitStatus, 0) << second.standardError;
    // The window can come up although a shader failed to load, so the exit status is not enough
    // and the error output is searched for the messages.
    EXPECT_EQ(second.standardError.find("Failed to deserialize"), std::string::npos) << second.standardError;
    EXPECT_EQ(second.standardError.find("shader preparation failed"), std::string::npos) << second.standardError;
    // Reads the folder afresh, so files that the second run added are checked as well.
    for (const std::string& file : shaderFiles(home))
        EXPECT_TRUE(GraphicsCaches::isReadableShaderFile(readFile(file))) << file;
    // An equal number shows that the broken files were replaced, neither left out nor joined by
    // extra ones.
    EXPECT_EQ(shaderFiles(home).size(), files.size());
}

}  // namespace
}  // namespace sparvel::testing
