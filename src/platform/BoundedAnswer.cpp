#include "BoundedAnswer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <thread>

#include "Descriptor.h"

namespace sparvel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto reapingPatience = std::chrono::milliseconds(200);

// In the child: standard streams go to /dev/null and every other descriptor
// but `answer` is closed, so a child stuck in the kernel keeps no pipe of
// the caller open; then it answers and exits.
[[noreturn]] void answerInChild(int pipe, const std::function<std::string()>& question) {
    const int answer = pipe > 2 ? pipe : ::fcntl(pipe, F_DUPFD, 3);
    if (answer < 0) ::_exit(1);
    const int nothing = ::open("/dev/null", O_RDWR);
    for (int stream = 0; stream <= 2; ++stream)
        if (nothing >= 0 && nothing != stream) ::dup2(nothing, stream);
    if (nothing > 2 && nothing != answer) ::close(nothing);
    if (answer > 3) ::close_range(3, static_cast<unsigned>(answer) - 1, 0);
    ::close_range(static_cast<unsigned>(answer) + 1, UINT_MAX, 0);
    const bool answered = writeAll(answer, question());
    ::_exit(answered ? 0 : 1);
}

// Reads until the end or the deadline; false at the deadline or on an error.
bool readUntilEnd(int fd, Clock::time_point deadline, std::string& text) {
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) return true;
        text.append(buffer, static_cast<size_t>(count));
    }
}

// Kills the child and reaps it if it dies within a moment; one stuck in the
// kernel is left to the system, which reaps it once it dies after our exit.
void stop(pid_t child) {
    ::kill(child, SIGKILL);
    const auto deadline = Clock::now() + reapingPatience;
    while (::waitpid(child, nullptr, WNOHANG) == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

std::optional<std::string> answerWithin(std::chrono::milliseconds patience, const std::function<std::string()>& question) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return std::nullopt;
    Descriptor reading(channel[0]);
    Descriptor writing(channel[1]);
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) answerInChild(writing.get(), question);
    writing.reset();

    std::string text;
    if (!readUntilEnd(reading.get(), Clock::now() + patience, text)) {
        stop(child);
        return std::nullopt;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

}  // namespace sparvel
