#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sparvel::bench {

// One timed run in a child process of its own, so that its peak memory is
// its own figure.
struct Measurement {
    double seconds = 0;        // wall time from fork to reaping the child (monotonic clock)
    int64_t peakRssBytes = 0;  // the child's ru_maxrss
    int exitStatus = 0;        // exit code, or 128 + signal number
    std::string report;        // what the child wrote to its report descriptor
};

// Forks; the child runs `work` with a descriptor to write its report to and
// exits with its return value. Returns none when the fork or pipe fails.
std::optional<Measurement> measureInChild(const std::function<int(int reportFd)>& work);

// Runs `argv` (searched in PATH) with standard output to `outputPath` and
// standard error to /dev/null. Returns none when the fork or pipe fails; a
// command that cannot be started exits with status 127.
std::optional<Measurement> measureCommand(const std::vector<std::string>& argv, const std::string& outputPath);

// The median of `values` (the mean of the middle two for an even count); 0 when empty.
double median(std::vector<double> values);

}  // namespace sparvel::bench
