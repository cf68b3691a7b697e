/*
 * Starts an Xvfb process and learns its display through a pipe. The constructor blocks until the
 * server has written its number, then turns it into a name; failures leave the name empty and a
 * reason behind. The destructor stops the child whenever one was spawned, even if it never
 * reported a display.
 */
#include "VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace sparvel::testing {
namespace {

constexpr const char* server = "/usr/bin/Xvfb";
constexpr int startSeconds = 20;

// Reads the display number the server writes once it listens; empty when it does not in time.
std::string readDisplayNumber(int pipe) {
    std::string number;
    char c = 0;
    pollfd ready{pipe, POLLIN, 0};
    while (::poll(&ready, 1, startSeconds * 1000) == 1 && ::read(pipe, &c, 1) == 1 && c != '\n') number += c;
    // Only the newline proves the number complete: "12" cut off by end of file or a timeout gives
    // an empty string.
    return c == '\n' ? number : std::string();
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
    if (::access(server, X_OK) != 0) {
        whyNot_ = std::string(server) + " is not installed";
        return;
    }
    int pipe[2];
    if (::pipe(pipe) != 0) {
        whyNot_ = std::string("no pipe: ") + std::strerror(errno);
        return;
    }
    const std::string writeEnd = std::to_string(pipe[1]);
    std::vector<std::string> arguments{server, "-displayfd", writeEnd, "-screen", "0", "1400x900x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    // These pointers refer into the strings above, which must stay unchanged until the spawn.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addclose(&actions, pipe[0]);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = ::posix_spawn(&server_, server, &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned != 0) {
        // The pid is not meaningful after a failed spawn, and -1 keeps the destructor from
        // signalling it.
        server_ = -1;
        ::close(pipe[0]);
        whyNot_ = std::string("Xvfb did not start: ") + std::strerror(spawned);
        return;
    }
    // The parent's write end is closed by now, so a server that exits early gives end of file
    // here.
    const std::string number = readDisplayNumber(pipe[0]);
    ::close(pipe[0]);
    if (number.empty()) {
        whyNot_ = "Xvfb named no display";
        return;
    }
    name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (server_ < 0) return;
    ::kill(server_, SIGTERM);
    int status = 0;
    while (::waitpid(server_, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace sparvel::testing
