/*
 * Checks how trash scripts are handed to a runner program, how its output, error text and exit
 * status become a result, and how the asynchronous count and empty operations deliver it. Several
 * tests put a small shell script in the runner's place; the last two run the built helper on a
 * fixture trash. The runner path is shared by the whole process, so tests that change it put the
 * empty path back, and background work has to finish before that.
 */
#include "TrashEmptier.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include "FileStamp.h"
#include "FixtureTree.h"
#include "SafeRemoval.h"
#include "ScopedVariable.h"
#include "TrashDirectories.h"
#include "TrashScripts.h"

// The built helper program, given by the build.
#ifndef SPARVEL_TRASH_HELPER
#error "SPARVEL_TRASH_HELPER must name the built sparvel-trash-helper"
#endif

namespace sparvel::TrashEmptier {
namespace {

using testing::FixtureTree;
using testing::ScopedVariable;

Failure failed(std::string message) { return Failure{Failure::Kind::failed, std::move(message)}; }
const Failure notAllowed{Failure::Kind::notAllowed, {}};

// Points the script runner at a stand-in shell script for one test.
class StandIn {
public:
    explicit StandIn(const std::string& body) {
        path_ = tree_.writeText("runner", "#!/bin/sh\n" + body + "\n");
        // The runner is started as a program, so the script needs its execute bit; without one the
        // launch fails with EACCES.
        tree_.chmod("runner", 0755);
        setScriptRunnerForTesting(path_);
    }
    // An empty path brings back the default runner. This body runs before `tree_` is destroyed, so
    // the setting is cleared while the tree still exists.
    ~StandIn() { setScriptRunnerForTesting(""); }
    const FixtureTree& tree() const { return tree_; }

private:
    FixtureTree tree_;
    std::string path_;
};

struct ScriptCase {
    const char* name;
    const char* body;
    RunResult expected;
};

// With status 0 the trimmed standard output is the result and standard error is ignored. Otherwise
// the trimmed standard error becomes the message, or a fixed text when it is blank, unless -1743
// or `not authorized` in any case marks a refusal. The byte 0xFF turns into EF BF BD; the expected
// text is split in two literals because a b right after `\xBD` would be read as part of the hex
// escape.
TEST(TrashEmptierExecute, ClassifiesTheOutcome) {
    const ScriptCase cases[] = {
        {"count, trimmed", "printf ' \\t12\\n\\n'", std::string("12")},
        {"empty output", "exit 0", std::string()},
        {"status 0 wins over an error text", "echo 'error -1743' >&2; echo 3", std::string("3")},
        {"invalid UTF-8 replaced", "printf 'a\\377b\\n'", std::string("a\xEF\xBF\xBD" "b")},
        {"failure without a message", "exit 1", failed("Finder didn’t respond.")},
        {"failure with only white space", "printf '  \\n' >&2; exit 1", failed("Finder didn’t respond.")},
        {"failure message, trimmed",
         "echo 'Some output'; printf '\\n  Finder got an error: AppleEvent timed out. (-1712)  \\n' >&2; exit 1",
         failed("Finder got an error: AppleEvent timed out. (-1712)")},
        {"refusal by number", "echo 'execution error: (-1743)' >&2; exit 1", notAllowed},
        {"refusal by words, any case", "echo 'Sparvel is NoT AuThOrIzEd to send Apple events' >&2; exit 1",
         notAllowed},
        {"no refusal in other words", "echo 'not authorised' >&2; exit 1", failed("not authorised")},
        {"a signal is a failure", "kill -KILL $$", failed("Finder didn’t respond.")},
    };
    for (const ScriptCase& testCase : cases) {
        StandIn runner(testCase.body);
        EXPECT_EQ(execute(trashCountScript), testCase.expected) << testCase.name;
    }
}

TEST(TrashEmptierExecute, PassesTheScriptAsOneArgumentAfterDashE) {
    // Prints the argument count and the first two arguments, each followed by a bar. A count of 2
    // shows that the spaces in the script did not split it.
    StandIn runner("printf '%s|' \"$#\" \"$1\" \"$2\"");
    EXPECT_EQ(execute(trashEmptyScript), RunResult(std::string("2|-e|tell application \"Finder\" to empty trash|")));
}

TEST(TrashEmptierExecute, ReadsBothStreamsWithoutStalling) {
    // Far more than a pipe holds, on standard error first: reading one stream
    // to its end before the other would never finish.
    StandIn runner("head -c 3000000 /dev/zero | tr '\\000' e >&2; head -c 3000000 /dev/zero | tr '\\000' o; exit 2");
    const RunResult result = execute(trashCountScript);
    ASSERT_TRUE(std::holds_alternative<Failure>(result));
    const Failure& failure = std::get<Failure>(result);
    EXPECT_EQ(failure.kind, Failure::Kind::failed);
    EXPECT_EQ(failure.message, std::string(3000000, 'e'));
}

TEST(TrashEmptierExecute, ALaunchFailureCarriesTheSystemsDescription) {
    FixtureTree tree;
    setScriptRunnerForTesting(tree.path("missing"));
    EXPECT_EQ(execute(trashCountScript), RunResult(failed(std::strerror(ENOENT))));
    tree.writeText("not-executable", "#!/bin/sh\necho 1\n");
    tree.chmod("not-executable", 0644);
    setScriptRunnerForTesting(tree.path("not-executable"));
    EXPECT_EQ(execute(trashCountScript), RunResult(failed(std::strerror(EACCES))));
    setScriptRunnerForTesting("");
}

TEST(TrashEmptierExecute, DefaultRunnerIsTheHelperBesideTheExecutable) {
    setScriptRunnerForTesting("");
    const std::string path = scriptRunnerPath();
    EXPECT_EQ(std::filesystem::path(path).filename(), "sparvel-trash-helper");
    EXPECT_TRUE(path.front() == '/');
}

TEST(TrashEmptierParseCount, ReadsOnlyWholeSignedDecimalNumbers) {
    const std::pair<const char*, int64_t> cases[] = {
        {"12", 12},
        {"0", 0},
        {"+7", 7},
        {"-3", -3},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", 0},
        {"", 0},
        {"+", 0},
        {"-", 0},
        {"+-4", 0},
        {"--4", 0},
        {"12 items", 0},
        {" 12", 0},
        {"1.5", 0},
        {"0x10", 0},
        {"١٢", 0},  // digits of another script
    };
    // Anything but one optional sign and ASCII digits gives 0, even a leading space, since
    // `execute` has already trimmed the output. A number out of range gives 0 too and is not
    // clamped: 9223372036854775808 is one above INT64_MAX.
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseCount(text), expected) << '"' << text << '"';
}

// Starts the operation and returns its result, checking that the completion
// runs on another thread and only once (a late second call would still count).
template <typename Result>
Result awaitOnce(const std::function<void(std::function<void(Result)>)>& start) {
    // Shared ownership lets a late second call of the completion reach live state even after this
    // function has returned.
    struct Shared {
        std::promise<Result> promise;
        std::atomic<int> calls = 0;
    };
    auto shared = std::make_shared<Shared>();
    auto future = shared->promise.get_future();
    const auto caller = std::this_thread::get_id();
    start([shared, caller](Result result) {
        EXPECT_NE(std::this_thread::get_id(), caller);
        // `fetch_add` gives the count before this call, so only the first call sets the promise; a
        // second `set_value` would throw. Further calls show up in the count checked below.
        if (shared->calls.fetch_add(1) == 0) shared->promise.set_value(std::move(result));
    });
    EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(shared->calls.load(), 1);
    return future.get();
}

// Each block waits for its operations before its StandIn goes, since the worker still needs the
// runner. Successful output that is no number counts as 0 and not as a failure, while `empty`
// ignores the output and reports success as no value.
TEST(TrashEmptierAsync, CountAndEmptyCompleteOnceOnAWorkerThread) {
    {
        StandIn runner("echo 12");
        EXPECT_EQ(awaitOnce<CountResult>(itemCount), CountResult(int64_t{12}));
    }
    {
        StandIn runner("echo 'not a number'");
        EXPECT_EQ(awaitOnce<CountResult>(itemCount), CountResult(int64_t{0}));
    }
    {
        StandIn runner("echo 'Not authorized to send Apple events to Finder. (-1743)' >&2; exit 1");
        EXPECT_EQ(awaitOnce<CountResult>(itemCount), CountResult(notAllowed));
        EXPECT_EQ(awaitOnce<EmptyResult>(empty), EmptyResult(notAllowed));
    }
    {
        StandIn runner("echo 'ignored output'");
        EXPECT_EQ(awaitOnce<EmptyResult>(empty), EmptyResult(std::nullopt));
    }
    {
        StandIn runner("echo 'The disk is locked.' >&2; exit 1");
        EXPECT_EQ(awaitOnce<EmptyResult>(empty), EmptyResult(failed("The disk is locked.")));
    }
}

TEST(TrashEmptierCapacity, FreeBytesOfTheHomeFoldersVolume) {
    FixtureTree tree;
    {
        ScopedVariable home("HOME", tree.root());
        const auto capacity = availableCapacity();
        ASSERT_TRUE(capacity.has_value());
        EXPECT_GT(*capacity, 0);
    }
    // A missing home folder gives no value; the capacity of an existing parent is not used
    // instead.
    ScopedVariable home("HOME", tree.path("no/such/folder"));
    EXPECT_EQ(availableCapacity(), std::nullopt);
}

bool isThere(const std::string& path) {
    // `lstat` does not follow links, so a link whose target is gone still counts as there. Any
    // error counts as absent.
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

TEST(TrashEmptierWithHelper, CountsAndEmptiesTheHomeTrash) {
    FixtureTree tree;
    ScopedVariable home("HOME", tree.path("home"));
    ScopedVariable data("XDG_DATA_HOME", tree.path("data"));
    const std::string info = "[Trash Info]\nPath=/x\nDeletionDate=2026-01-01T00:00:00\n";
    // Both links into `elsewhere` lead to this file. It must survive, which shows that the helper
    // removes links and not what they point to.
    const std::string target = tree.writeFile("elsewhere/important/keep.txt", 8192);
    tree.writeFile("data/Trash/files/report.pdf", 20000);
    tree.writeText("data/Trash/info/report.pdf.trashinfo", info);
    tree.writeFile("data/Trash/files/.hidden", 100);
    tree.writeText("data/Trash/info/.hidden.trashinfo", info);
    tree.writeFile("data/Trash/files/folder/inner/deeper/file.bin", 5000);
    tree.writeFile("data/Trash/files/folder/.dot", 10);
    tree.symlink(tree.path("elsewhere/important"), "data/Trash/files/folder/inner/link");
    tree.writeText("data/Trash/info/folder.trashinfo", info);
    tree.symlink(tree.path("elsewhere"), "data/Trash/files/link");
    tree.writeText("data/Trash/info/link.trashinfo", info);
    // The size is 5000 bytes of file.bin plus 10 of .dot, the two plain files in `folder`; the
    // link adds nothing.
    tree.writeText("data/Trash/directorysizes", "5010 1700000000 folder\n");

    // This has to come before the helper runs, because emptying a real trash cannot be undone.
    if (usableTrashDirectories(tree.path("home")) != std::vector<std::string>{tree.path("data/Trash")})
        GTEST_SKIP() << "this machine has other trashes, which the helper would count and empty too";
    setScriptRunnerForTesting(SPARVEL_TRASH_HELPER);

    // Only the top level counts: report.pdf, .hidden, folder and link make 4, while the files
    // inside `folder` add nothing.
    EXPECT_EQ(execute(trashCountScript), RunResult(std::string("4")));
    EXPECT_EQ(execute(trashEmptyScript), RunResult(std::string()));
    EXPECT_EQ(execute(trashCountScript), RunResult(std::string("0")));
    EXPECT_TRUE(std::filesystem::is_empty(tree.path("data/Trash/files")));
    EXPECT_TRUE(std::filesystem::is_empty(tree.path("data/Trash/info")));
    EXPECT_FALSE(isThere(tree.path("data/Trash/directorysizes")));
    EXPECT_TRUE(isThere(target));

    // A script other than the count and empty ones must fail, with some message to show.
    const RunResult unknown = execute("tell application \"Finder\" to open trash");
    ASSERT_TRUE(std::holds_alternative<Failure>(unknown));
    EXPECT_NE(std::get<Failure>(unknown).message, "");
    setScriptRunnerForTesting("");
}

// The home trash is a real folder, or a link of the user's own to a folder
// elsewhere (`trashFolder`): what the removal fills, the helper empties.
TEST(TrashEmptierWithHelper, CountsAndEmptiesWhatTheRemovalMovedToTheTrash) {
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "a linked trash folder" : "a real trash folder");
        FixtureTree tree;
        ScopedVariable home("HOME", tree.path("home"));
        ScopedVariable data("XDG_DATA_HOME", tree.path("data"));
        // The place where the files really lie. In the linked pass `data/Trash` is only a link to
        // it, so the checks below look behind the link.
        const std::string trashFolder = linked ? "elsewhere/Trash" : "data/Trash";
        tree.makeDir(trashFolder + "/files");
        tree.makeDir(trashFolder + "/info");
        if (linked) tree.symlink(tree.path(trashFolder), "data/Trash");
        if (usableTrashDirectories(tree.path("home")).size() != 1)
            GTEST_SKIP() << "this machine has other trashes, which the helper would count and empty too";

        Candidate scanned;
        scanned.url = tree.writeFile("home/Downloads/Setup.dmg", 50000);
        scanned.category = Category::installers;
        // Taken after the file is written, so that the stamp describes the file that is about to
        // be moved. The dereference relies on the file existing.
        scanned.stamp = *sparvel::fileStamp(scanned.url, false);
        const TrashMoveResult moved = moveToTrash({scanned}, tree.path("home"));
        ASSERT_EQ(moved.removed.count(scanned.url), 1u);
        ASSERT_TRUE(isThere(tree.path(trashFolder + "/files/Setup.dmg")));
        ASSERT_TRUE(isThere(tree.path(trashFolder + "/info/Setup.dmg.trashinfo")));

        setScriptRunnerForTesting(SPARVEL_TRASH_HELPER);
        EXPECT_EQ(execute(trashCountScript), RunResult(std::string("1")));
        EXPECT_EQ(execute(trashEmptyScript), RunResult(std::string()));
        // The item and its info file must go together, in the folder behind the link as well.
        EXPECT_FALSE(isThere(tree.path(trashFolder + "/files/Setup.dmg")));
        EXPECT_FALSE(isThere(tree.path(trashFolder + "/info/Setup.dmg.trashinfo")));
        EXPECT_EQ(execute(trashCountScript), RunResult(std::string("0")));
        setScriptRunnerForTesting("");
    }
}
}  // namespace
}  // namespace sparvel::TrashEmptier
