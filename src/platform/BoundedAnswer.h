#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace sparvel {

// Runs `question` in a child process and returns the text it answers,
// waiting at most `patience`. For looks at the file system that may block
// without end inside the kernel (a network or FUSE mount that stopped
// answering): neither a thread nor the calling process could be stopped
// there, and a thread stuck so would keep the whole process from exiting.
// The child holds no descriptor of ours but its answer's pipe. None when the
// child cannot be started, fails, or does not answer in time; it is then
// killed, and reaped here unless the kernel still holds it.
std::optional<std::string> answerWithin(std::chrono::milliseconds patience, const std::function<std::string()>& question);

}  // namespace sparvel
