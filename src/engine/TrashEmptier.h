#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace sparvel::TrashEmptier {

// The one error enumeration: `failed` carries a message for the user.
struct Failure {
    enum class Kind { failed, notAllowed };
    Kind kind = Kind::failed;
    std::string message;  // only for failed
    bool operator==(const Failure&) const = default;
};

using RunResult = std::variant<std::string, Failure>;  // trimmed standard output, or the failure
using CountResult = std::variant<int64_t, Failure>;
using EmptyResult = std::optional<Failure>;  // none: success

// The script runner started as `<program> -e <script>`; tests point it at stand-ins.
// An empty path restores the default (our helper beside the executable).
void setScriptRunnerForTesting(std::string programPath);
std::string scriptRunnerPath();

// Runs the script synchronously and classifies the outcome.
RunResult execute(const std::string& script);
// Runs `execute` on a worker thread and calls `completion` exactly once there (or, when no
// thread can be started, at once on the calling thread with a failure).
void run(const std::string& script, std::function<void(RunResult)> completion);
void itemCount(std::function<void(CountResult)> completion);
void empty(std::function<void(EmptyResult)> completion);

// The count read from the script's output: a decimal signed 64-bit integer, else 0.
int64_t parseCount(const std::string& text);

// Free bytes of the volume holding the home folder; none when unreadable.
std::optional<int64_t> availableCapacity();

}  // namespace sparvel::TrashEmptier
