/*
 * Starts real programs, mostly short /bin/sh scripts, through run() and checks the Outcome that
 * comes back. That is either a Finished, with the output, exit status and time-out flag, or a
 * LaunchFailure with an error number. shell() builds the requests and finished() unpacks the
 * results. The descriptor checks read /proc.
 */
#include "ChildProcess.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace sparvel::ChildProcess {
namespace {

// The count includes the descriptor that the iterator itself holds while it reads the folder. Each
// call adds the same one, so compare two counts rather than rely on one.
size_t openDescriptors() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

Request shell(const std::string& command, ErrorOutput errorOutput = ErrorOutput::capture,
              std::optional<double> timeoutSeconds = std::nullopt) {
    return Request{"/bin/sh", {"-c", command}, errorOutput, timeoutSeconds};
}

// A wrong alternative is recorded as a failure, and an empty Finished stands in so that the test
// goes on instead of std::get throwing. Otherwise the reference points into the outcome, which
// must outlive it.
const Finished& finished(const Outcome& outcome) {
    static const Finished none;
    EXPECT_TRUE(std::holds_alternative<Finished>(outcome));
    return std::holds_alternative<Finished>(outcome) ? std::get<Finished>(outcome) : none;
}

TEST(ChildProcess, CollectsBothStreamsAndTheStatus) {
    const Outcome outcome = run(shell("printf out; printf err >&2; exit 7"));
    EXPECT_EQ(finished(outcome).standardOutput, "out");
    EXPECT_EQ(finished(outcome).standardError, "err");
    EXPECT_EQ(finished(outcome).exitStatus, 7);
    EXPECT_FALSE(finished(outcome).timedOut);

    const Outcome discarded = run(shell("printf out; printf err >&2", ErrorOutput::discard));
    EXPECT_EQ(finished(discarded).standardOutput, "out");
    EXPECT_EQ(finished(discarded).standardError, "");
    EXPECT_EQ(finished(discarded).exitStatus, 0);

    // The shell sends SIGTERM to itself. A process ended by a signal has no exit code, hence
    // nullopt.
    const Outcome signalled = run(shell("kill -TERM $$"));
    EXPECT_EQ(finished(signalled).exitStatus, std::nullopt);
}

TEST(ChildProcess, NoEndOfOurPipesReachesTheChildBeyondItsStandardStreams) {
    // Each line: a descriptor of the child shell and what it points at. An
    // inherited pipe end would show the same pipe as standard output or error.
    const Outcome outcome =
        run(shell("for f in /proc/$$/fd/*; do echo \"${f##*/} $(readlink \"$f\")\"; done", ErrorOutput::capture));
    std::map<std::string, std::string> targets;
    // A multiset keeps duplicates: a pipe end left open under another number would raise the count
    // of that pipe from 1 to 2.
    std::multiset<std::string> pointedAt;
    std::istringstream lines(finished(outcome).standardOutput);
    for (std::string fd, target; lines >> fd >> target;) {
        targets[fd] = target;
        pointedAt.insert(target);
    }
    ASSERT_EQ(targets["1"].rfind("pipe:", 0), 0u) << finished(outcome).standardOutput;
    ASSERT_EQ(targets["2"].rfind("pipe:", 0), 0u);
    EXPECT_NE(targets["1"], targets["2"]);
    EXPECT_EQ(pointedAt.count(targets["1"]), 1u) << finished(outcome).standardOutput;
    EXPECT_EQ(pointedAt.count(targets["2"]), 1u) << finished(outcome).standardOutput;
}

// The four runs end in different ways: a normal exit, a failing exit, a program that cannot be
// started and a time-out after 0.2 seconds.
TEST(ChildProcess, ClosesEveryDescriptorOnEveryPath) {
    const size_t before = openDescriptors();
    run(shell("echo fine"));
    run(shell("echo err >&2; exit 1"));
    run(Request{"/nonexistent/program", {}, ErrorOutput::capture, std::nullopt});
    run(shell("sleep 30", ErrorOutput::capture, 0.2));
    EXPECT_EQ(openDescriptors(), before);
}

TEST(ChildProcess, ALaunchFailureGivesTheErrorNumber) {
    const Outcome outcome = run(Request{"/nonexistent/program", {}, ErrorOutput::discard, 5.0});
    ASSERT_TRUE(std::holds_alternative<LaunchFailure>(outcome));
    EXPECT_EQ(std::get<LaunchFailure>(outcome).error, ENOENT);
}

TEST(ChildProcess, TheTimeOutStopsAChildThatNoLongerWrites) {
    // Output closed early: only the time-out can end the wait for its exit.
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = run(shell("printf early; exec >&- 2>&-; sleep 30", ErrorOutput::capture, 0.3));
    // The bound lies far above the 0.3 second time-out, to allow for a slow machine, and well
    // below the 30 second sleep.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(finished(outcome).standardOutput, "early");
    EXPECT_TRUE(finished(outcome).timedOut);
    EXPECT_EQ(finished(outcome).exitStatus, std::nullopt);
}

TEST(ChildProcess, EndsWhenTheSystemReapsTheChildItself) {
    struct sigaction ignore {};
    // While SIGCHLD is ignored the kernel discards the child's status, so waiting for it fails
    // with ECHILD. The test therefore checks the output and the time-out flag, but no exit status.
    // The previous action is put back right after the run, because it applies to the whole
    // process.
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ::sigaction(SIGCHLD, &ignore, &previous);
    const Outcome outcome = run(shell("echo done", ErrorOutput::discard, 20.0));
    ::sigaction(SIGCHLD, &previous, nullptr);
    EXPECT_EQ(finished(outcome).standardOutput, "done\n");
    EXPECT_FALSE(finished(outcome).timedOut);
}

}  // namespace
}  // namespace sparvel::ChildProcess
