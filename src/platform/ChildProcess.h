#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Runs a helper program to its end and collects what it printed. The one place
// that starts and reaps child processes: every pipe and descriptor it opens is
// closed, and the child is always reaped, before `run` returns.
namespace sparvel::ChildProcess {

enum class ErrorOutput { discard, capture };  // discard: standard error goes to /dev/null

struct Request {
    std::string program;                 // absolute path; no search along PATH
    std::vector<std::string> arguments;  // without the program name
    ErrorOutput errorOutput = ErrorOutput::discard;
    // After this many seconds the child (and anything it started) gets SIGTERM; none: wait as long as it runs.
    std::optional<double> timeoutSeconds;
};

struct Finished {
    std::string standardOutput;
    std::string standardError;      // empty when discarded
    std::optional<int> exitStatus;  // none when a signal ended it
    bool timedOut = false;          // the time-out expired and the child was terminated
};

struct LaunchFailure {
    int error = 0;  // errno of the failed start
};

using Outcome = std::variant<Finished, LaunchFailure>;

// Starts `program` with standard input inherited, reads its output streams to
// their end (both at once, so neither can fill up and stall the child), and
// waits for it. Blocks the calling thread for the life of the child.
Outcome run(const Request& request);

}  // namespace sparvel::ChildProcess
