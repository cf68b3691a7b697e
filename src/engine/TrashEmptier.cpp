/*
 * Counts and empties the Trash by running scripts in a helper program, and reads the free space of
 * the home volume. Both Trash requests pass through run, which calls execute on a detached worker
 * thread; execute starts the helper and classify turns its exit status and output into text or a
 * Failure. Completions normally run on that worker, so they must own or keep alive whatever they
 * use. The helper's path is the only shared state, guarded by a lock and read anew for each
 * script.
 */
#include "TrashEmptier.h"

#include <sys/statvfs.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "ChildProcess.h"
#include "HomeFolder.h"
#include "TrashScripts.h"

namespace sparvel::TrashEmptier {
namespace {

constexpr const char* noAnswerMessage = "Finder didn’t respond.";

std::mutex runnerLock;
std::string runnerOverride;

// The bytes as UTF-8 text, every ill-formed sequence replaced by U+FFFD, with
// white space and line breaks trimmed at both ends.
icu::UnicodeString trimmedText(const std::string& bytes) {
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(bytes.data(), static_cast<int32_t>(bytes.size())));
    // Both positions count UTF-16 units, but moveIndex32 steps by whole code points, so a
    // surrogate pair is never split. Text that is all white space ends with start equal to end and
    // gives an empty string.
    int32_t start = 0;
    int32_t end = text.length();
    while (start < end && u_isUWhiteSpace(text.char32At(start))) start = text.moveIndex32(start, 1);
    while (end > start && u_isUWhiteSpace(text.char32At(text.moveIndex32(end, -1)))) end = text.moveIndex32(end, -1);
    return icu::UnicodeString(text, start, end - start);
}

std::string utf8(const icu::UnicodeString& text) {
    std::string bytes;
    text.toUTF8String(bytes);
    return bytes;
}

// The refusal of the permission to control Finder: its Apple Event error
// number, or its wording in any mix of capital and small letters.
bool isRefusal(const icu::UnicodeString& errorText) {
    if (errorText.indexOf(icu::UnicodeString("-1743", -1, US_INV)) >= 0) return true;
    // Folding works on a copy, because classify still shows the original wording when this is not
    // a refusal.
    icu::UnicodeString folded(errorText);
    folded.foldCase();
    return folded.indexOf(icu::UnicodeString("not authorized", -1, US_INV)) >= 0;
}

RunResult classify(const ChildProcess::Finished& finished) {
    const icu::UnicodeString output = trimmedText(finished.standardOutput);
    const icu::UnicodeString error = trimmedText(finished.standardError);
    // Status 0 decides first, so anything the script wrote to standard error is ignored on
    // success.
    if (finished.exitStatus == 0) return utf8(output);
    if (isRefusal(error)) return Failure{Failure::Kind::notAllowed, {}};
    // A failure without any error text gets the fixed message, so the user never sees an empty
    // one.
    return Failure{Failure::Kind::failed, error.isEmpty() ? std::string(noAnswerMessage) : utf8(error)};
}

}  // namespace

void setScriptRunnerForTesting(std::string programPath) {
    std::lock_guard lock(runnerLock);
    runnerOverride = std::move(programPath);
}

std::string scriptRunnerPath() {
    {
        // The inner scope releases the lock before the default path is worked out.
        std::lock_guard lock(runnerLock);
        if (!runnerOverride.empty()) return runnerOverride;
    }
    return executableDirectory() + "/sparvel-trash-helper";
}

// Blocks until the child process has an outcome. No time limit is set here, so the default of
// Request applies.
RunResult execute(const std::string& script) {
    ChildProcess::Request request;
    request.program = scriptRunnerPath();
    request.arguments = {"-e", script};
    // Standard error must be captured, since classify recognises a refused permission only by its
    // text.
    request.errorOutput = ChildProcess::ErrorOutput::capture;
    const auto outcome = ChildProcess::run(request);
    if (const auto* launch = std::get_if<ChildProcess::LaunchFailure>(&outcome))
        return Failure{Failure::Kind::failed, std::strerror(launch->error)};
    return classify(std::get<ChildProcess::Finished>(outcome));
}

void run(const std::string& script, std::function<void(RunResult)> completion) {
    // Shared, so that the completion survives a thread that could not be started and still runs once.
    auto shared = std::make_shared<std::function<void(RunResult)>>(std::move(completion));
    try {
        // The script is captured by copy because the caller's string may be gone before the worker
        // reads it. The catch covers only the start of the thread: an exception that leaves the
        // completion on the worker ends the process.
        std::thread([script, shared] { (*shared)(execute(script)); }).detach();
    } catch (const std::system_error& error) {
        (*shared)(Failure{Failure::Kind::failed, error.code().message()});
    }
}

void itemCount(std::function<void(CountResult)> completion) {
    run(trashCountScript, [completion = std::move(completion)](RunResult result) {
        // A failure is passed on unchanged, while output that is not a number reaches the caller
        // as a count of 0 through parseCount.
        if (auto* failure = std::get_if<Failure>(&result)) return completion(std::move(*failure));
        completion(parseCount(std::get<std::string>(result)));
    });
}

void empty(std::function<void(EmptyResult)> completion) {
    run(trashEmptyScript, [completion = std::move(completion)](RunResult result) {
        if (auto* failure = std::get_if<Failure>(&result)) return completion(std::move(*failure));
        // The script's output is dropped; none alone stands for success.
        completion(std::nullopt);
    });
}

int64_t parseCount(const std::string& text) {
    std::string_view digits = text;
    // from_chars takes a leading "-" but not "+"; a sign must still be followed by a digit.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // Rejects a lone "+" and a double sign: "+-5" has become "-5" by now, which from_chars would
    // accept.
    if (digits.empty() || (digits.front() == '-' && text.front() == '+')) return 0;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be used up, so "12 items" gives 0, and so does 9223372036854775808, one
    // more than fits. "+7" gives 7.
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return value;
}

std::optional<int64_t> availableCapacity() {
    struct statvfs volume {};
    if (::statvfs(homeDirectory().c_str(), &volume) != 0) return std::nullopt;
    // f_bavail counts blocks of f_frsize bytes, so 1000000 blocks of 4096 bytes are 4096000000
    // bytes. The 128-bit product cannot wrap, which lets the next check cap an oversized value at
    // the int64_t maximum.
    const unsigned __int128 bytes = static_cast<unsigned __int128>(volume.f_bavail) * volume.f_frsize;
    if (bytes > static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(bytes);
}

}  // namespace sparvel::TrashEmptier
