#include "ChildProcess.h"

#include "Descriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>

extern char** environ;

namespace sparvel::ChildProcess {
namespace {

using Clock = std::chrono::steady_clock;

// Without a pidfd (an old kernel or a sandbox), the child's exit is checked this often.
constexpr int exitCheckMilliseconds = 20;

struct Pipe {
    Descriptor readEnd;
    Descriptor writeEnd;
};

// A descriptor numbered 0 to 2 would be overwritten while the child's standard
// streams are set up, so every pipe end is moved above them.
int liftAboveStandardStreams(int fd) {
    if (fd > STDERR_FILENO) return fd;
    const int lifted = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return lifted;
}

// Zero, or the errno of the failure.
int openPipe(Pipe& pipe) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
    pipe.readEnd = Descriptor(liftAboveStandardStreams(fds[0]));
    pipe.writeEnd = Descriptor(liftAboveStandardStreams(fds[1]));
    if (!pipe.readEnd.valid() || !pipe.writeEnd.valid()) return EMFILE;
    return 0;
}

// The spawn settings, released on every path.
class SpawnSettings {
public:
    SpawnSettings() {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
    }
    ~SpawnSettings() {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// The child leads its own process group, so a time-out also stops whatever it
// started (a shell's children keep the pipe open otherwise); it starts with
// the default handling of the signals we may send or it may meet.
void configureChild(SpawnSettings& settings, const Pipe& output, const Pipe* error) {
    ::posix_spawn_file_actions_adddup2(&settings.actions, output.writeEnd.get(), STDOUT_FILENO);
    if (error)
        ::posix_spawn_file_actions_adddup2(&settings.actions, error->writeEnd.get(), STDERR_FILENO);
    else
        ::posix_spawn_file_actions_addopen(&settings.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD}) sigaddset(&defaults, signal);
    ::posix_spawnattr_setsigmask(&settings.attributes, &noSignals);
    ::posix_spawnattr_setsigdefault(&settings.attributes, &defaults);
    ::posix_spawnattr_setpgroup(&settings.attributes, 0);
    ::posix_spawnattr_setflags(&settings.attributes,
                               POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

// Zero and the child's pid, or the errno of the failed start.
int spawn(const Request& request, SpawnSettings& settings, pid_t& pid) {
    std::vector<char*> argv;
    argv.reserve(request.arguments.size() + 2);
    argv.push_back(const_cast<char*>(request.program.c_str()));
    for (const std::string& argument : request.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return ::posix_spawn(&pid, request.program.c_str(), &settings.actions, &settings.attributes, argv.data(),
                         environ);
}

// Appends what is ready on `fd`; closes it at its end or on a read error.
void drain(Descriptor& fd, std::string& into) {
    std::array<char, 65536> buffer;
    const ssize_t count = ::read(fd.get(), buffer.data(), buffer.size());
    if (count > 0)
        into.append(buffer.data(), static_cast<size_t>(count));
    else if (count == 0 || (errno != EINTR && errno != EAGAIN))
        fd.reset();
}

// The child's state, without reaping it: an exited child stays a zombie, so
// its pid and process group cannot be reused while we may still signal them.
// `gone`: SIGCHLD is ignored and the kernel reaped it at once; nothing is left
// to wait for, and its pid is no longer ours to signal.
enum class ChildState { running, exited, gone };

ChildState childState(pid_t pid) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno == ECHILD ? ChildState::gone : ChildState::running;
    return info.si_pid == pid ? ChildState::exited : ChildState::running;
}

// A descriptor that becomes readable when the child exits (a pidfd); -1 where
// the kernel offers none. Called directly: glibc 2.36's own declaration lacks C linkage.
int openExitNotice(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0u));
}

std::optional<Clock::time_point> deadlineFor(const std::optional<double>& timeoutSeconds) {
    if (!timeoutSeconds) return std::nullopt;
    const double seconds = std::isnan(*timeoutSeconds) ? 0.0 : std::clamp(*timeoutSeconds, 0.0, 1e9);
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, 1'000'000));
}

// How long one poll may wait: until the deadline (if any), and briefly when
// the child's exit must be checked by asking; -1 waits for the descriptors.
int pollWait(std::optional<Clock::time_point> deadline, bool mustAskForExit) {
    int wait = deadline ? millisecondsUntil(*deadline) : -1;
    if (mustAskForExit) wait = wait < 0 ? exitCheckMilliseconds : std::min(wait, exitCheckMilliseconds);
    return wait;
}

// Reads both streams to their end and waits for the child to exit, all in one
// poll loop; when the deadline passes first, the child's group gets SIGTERM.
// Never reaps, so the signal can only reach our own child or its group.
void collect(pid_t pid, Descriptor& output, Descriptor* error, std::optional<Clock::time_point> deadline,
             Finished& finished) {
    Descriptor exitNotice(openExitNotice(pid));
    bool exited = false;
    bool terminated = false;
    while (output.valid() || (error && error->valid()) || !exited) {
        std::array<pollfd, 3> watched{};
        nfds_t count = 0;
        const int outputSlot = output.valid() ? static_cast<int>(count++) : -1;
        if (outputSlot >= 0) watched[outputSlot] = {output.get(), POLLIN, 0};
        const int errorSlot = error && error->valid() ? static_cast<int>(count++) : -1;
        if (errorSlot >= 0) watched[errorSlot] = {error->get(), POLLIN, 0};
        const int exitSlot = !exited && exitNotice.valid() ? static_cast<int>(count++) : -1;
        if (exitSlot >= 0) watched[exitSlot] = {exitNotice.get(), POLLIN, 0};

        const int ready = ::poll(watched.data(), count,
                                 pollWait(terminated ? std::nullopt : deadline, !exited && !exitNotice.valid()));
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            if (outputSlot >= 0 && watched[outputSlot].revents) drain(output, finished.standardOutput);
            if (errorSlot >= 0 && watched[errorSlot].revents) drain(*error, finished.standardError);
        }
        const ChildState state = childState(pid);
        if (!exited) exited = (exitSlot >= 0 && ready > 0 && watched[exitSlot].revents) || state != ChildState::running;
        if (deadline && !terminated && Clock::now() >= *deadline) {
            if (state != ChildState::gone) ::kill(-pid, SIGTERM);
            terminated = true;
        }
    }
    finished.timedOut = terminated;
}

std::optional<int> reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return std::nullopt;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return std::nullopt;
}

}  // namespace

Outcome run(const Request& request) {
    const bool captureError = request.errorOutput == ErrorOutput::capture;
    Pipe output;
    Pipe error;
    if (const int failure = openPipe(output)) return LaunchFailure{failure};
    if (captureError)
        if (const int failure = openPipe(error)) return LaunchFailure{failure};

    pid_t pid = -1;
    {
        SpawnSettings settings;
        configureChild(settings, output, captureError ? &error : nullptr);
        if (const int failure = spawn(request, settings, pid)) return LaunchFailure{failure};
    }
    // Only the child may hold the writing ends now, so the reads end when it is done.
    output.writeEnd.reset();
    error.writeEnd.reset();

    Finished finished;
    collect(pid, output.readEnd, captureError ? &error.readEnd : nullptr, deadlineFor(request.timeoutSeconds),
            finished);
    output.readEnd.reset();
    error.readEnd.reset();
    finished.exitStatus = reap(pid);
    return finished;
}

}  // namespace sparvel::ChildProcess
