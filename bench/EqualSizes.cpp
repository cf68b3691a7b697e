// sparvel-bench-equal-sizes: the deep scan's cost per file when many files
// share one size and their first 64 KiB, and differ only after it (camera
// raw files, disk images, fixed-length recordings). Each such file needs its
// whole digest; the cost per file should not grow with their number.
//   sparvel-bench-equal-sizes [--repeat N] [FOLDER]
// The trees go to FOLDER (a new temporary folder by default) and are removed
// afterwards. Their files are sparse: 1,000,000 bytes each, little on disk.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildMeasurement.h"
#include "Scanner.h"

namespace sparvel::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t fileBytes = 1000000;
constexpr size_t sharedBeginningBytes = 65536;

// Writes the shared beginning, then the file's own number right after it;
// the rest is a hole, which reads as zeros.
bool writeEqualSizeFile(const std::string& path, const std::vector<unsigned char>& beginning, uint64_t number) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::pwrite(fd, beginning.data(), beginning.size(), 0) == static_cast<ssize_t>(beginning.size());
    ok = ok && ::pwrite(fd, &number, sizeof number, sharedBeginningBytes) == static_cast<ssize_t>(sizeof number);
    ok = ok && ::ftruncate(fd, fileBytes) == 0;
    return ::close(fd) == 0 && ok;
}

// A home folder holding `count` such files in one unlabelled folder, in
// subfolders of 500 as people keep them.
bool makeHome(const std::string& home, size_t count) {
    std::vector<unsigned char> beginning(sharedBeginningBytes);
    for (size_t i = 0; i < beginning.size(); ++i) beginning[i] = static_cast<unsigned char>((i * 131 + 7) % 251);
    for (size_t i = 0; i < count; ++i) {
        const std::string folder = home + "/Footage/roll" + std::to_string(i / 500);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error || !writeEqualSizeFile(folder + "/clip" + std::to_string(i) + ".raw", beginning, i + 1)) return false;
    }
    return true;
}

// Seconds of one deep scan of `home`, in a child process so that each scan
// starts from the same process state; the scan must find no identical files.
std::optional<double> deepScanSeconds(const std::string& home) {
    const auto measurement = measureInChild([&](int) {
        ScanOptions options;
        options.home = home;
        options.deepScan = true;
        options.isInstalled = [](const std::string&) { return false; };
        const ScanResult result = scanLocations(options);
        const bool anyIdentical = std::any_of(result.files.begin(), result.files.end(), [](const Candidate& file) {
            return file.category == Category::duplicates;
        });
        return anyIdentical || result.cancelled || result.stalled ? 1 : 0;
    });
    if (!measurement || measurement->exitStatus != 0) return std::nullopt;
    return measurement->seconds;
}

}  // namespace
}  // namespace sparvel::bench

int main(int argc, char** argv) {
    using namespace sparvel::bench;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int repeat = 3;
    std::string parent;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--repeat" && index + 1 < argc) repeat = std::max(1, std::atoi(argv[++index]));
        else if (!argument.empty() && argument[0] != '-' && parent.empty()) parent = argument;
        else {
            std::fprintf(stderr, "usage: sparvel-bench-equal-sizes [--repeat N] [FOLDER]\n");
            return 2;
        }
    }
    if (parent.empty()) parent = std::filesystem::temp_directory_path().string();
    const std::string root = parent + "/sparvel-equal-sizes-" + std::to_string(::getpid());

    const std::vector<size_t> counts = {1000, 8000};
    std::vector<std::string> homes;
    for (size_t count : counts) {
        homes.push_back(root + "/home" + std::to_string(count));
        if (!makeHome(homes.back(), count)) {
            std::fprintf(stderr, "cannot write the files under %s\n", root.c_str());
            std::filesystem::remove_all(root);
            return 1;
        }
    }
    std::printf("deep scan of equal-size files of %lld bytes that differ only after their first 64 KiB\n",
                static_cast<long long>(fileBytes));
    std::vector<std::vector<double>> seconds(counts.size());
    bool failed = false;
    for (int round = 0; round <= repeat && !failed; ++round) {
        for (size_t i = 0; i < counts.size() && !failed; ++i) {
            const auto took = deepScanSeconds(homes[i]);
            if (!took) failed = true;
            else if (round > 0) seconds[i].push_back(*took);  // round 0 warms the cache
        }
    }
    std::filesystem::remove_all(root);
    if (failed) {
        std::fprintf(stderr, "a deep scan failed or found identical files\n");
        return 1;
    }
    std::vector<double> perFile;
    for (size_t i = 0; i < counts.size(); ++i) {
        perFile.push_back(median(seconds[i]) / static_cast<double>(counts[i]));
        std::printf("  %5zu files: %7.3f s (median of %d), %7.1f us a file\n", counts[i], median(seconds[i]), repeat,
                    perFile.back() * 1e6);
    }
    const double growth = perFile.back() / perFile.front();
    std::printf("time a file, %zu against %zu files: %.2fx   goal <= 1.30x: %s\n", counts.back(), counts.front(), growth,
                growth <= 1.3 ? "met" : "MISSED");
    return 0;
}
