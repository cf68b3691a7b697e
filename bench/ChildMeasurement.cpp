/*
 * Runs work in a forked child and takes its time, peak memory and exit status from outside. Both
 * measuring functions hand a child body to one shared fork routine; the body either calls a
 * function or turns into another command, and ends the process itself. The parent drains the
 * report pipe to end of file before it waits for the child, because a child with a long report
 * would otherwise block on a full pipe and never exit.
 */
#include "ChildMeasurement.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace sparvel::bench {
namespace {

// Reads everything from `fd` until end of file or an error.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return text;
        text.append(buffer, static_cast<size_t>(count));
    }
}

// Folds both endings into one number, as a shell does: a child killed by signal 9 gives 137.
int exitStatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 255;
}

// Forks; the child runs `child` with the write end of the report pipe and
// never returns. The parent collects the report, reaps the child and times it.
std::optional<Measurement> forkAndMeasure(const std::function<void(int reportFd)>& child) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        child(pipeFds[1]);
        ::_exit(255);
    }
    ::close(pipeFds[1]);
    // The parent has closed its own write end by now; while it held one, the read below would
    // never reach end of file.
    Measurement measurement;
    measurement.report = readAll(pipeFds[0]);
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    measurement.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Linux gives ru_maxrss in kilobytes, so 2048 becomes 2,097,152 bytes.
    measurement.peakRssBytes = static_cast<int64_t>(usage.ru_maxrss) * 1024;
    measurement.exitStatus = exitStatusOf(status);
    return measurement;
}

// In the child: points standard output at `path` and standard error at /dev/null.
void redirectOutput(const std::string& path) {
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_WRONLY);
    if (out >= 0) ::dup2(out, STDOUT_FILENO);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    // A descriptor of 2 or lower is itself a standard stream, so closing it would undo the
    // redirection.
    if (out > STDERR_FILENO) ::close(out);
    if (null > STDERR_FILENO) ::close(null);
}

}  // namespace

std::optional<Measurement> measureInChild(const std::function<int(int reportFd)>& work) {
    return forkAndMeasure([&](int reportFd) {
        const int code = work(reportFd);
        ::close(reportFd);
        ::_exit(code);
    });
}

std::optional<Measurement> measureCommand(const std::vector<std::string>& argv, const std::string& outputPath) {
    // A command has no use for the report pipe, so its measurement carries an empty report.
    return forkAndMeasure([&](int reportFd) {
        ::close(reportFd);
        redirectOutput(outputPath);
        std::vector<char*> arguments;
        for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        ::execvp(arguments[0], arguments.data());
        ::_exit(127);
    });
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // For 1, 2, 4, 9 the middle index is 2, which gives (2 + 4) / 2 = 3.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace sparvel::bench
