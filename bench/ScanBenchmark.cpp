// sparvel-bench: times Sparvel's standard and deep scans against find, jdupes
// and rmlint doing the same work on the same tree, in one run.
//   sparvel-bench [--repeat N] HOME          the comparison (warm cache, median of N)
//   sparvel-bench --profile standard|deep HOME   one scan in this process, for perf or callgrind
//   sparvel-bench --profile standard|deep --list FILE HOME   the same, every finding written to FILE
//     (two builds that list the same tree at the same moment must write the same file)
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ChildMeasurement.h"
#include "Path.h"
#include "PeerCommands.h"
#include "Scanner.h"
#include "TreeGenerator.h"

namespace sparvel::bench {
namespace {

// What the scan child tells the parent.
struct ScanFigures {
    size_t candidates = 0;
    size_t duplicateFiles = 0;
    size_t duplicateSets = 0;
    size_t versionFiles = 0;
    size_t timedOut = 0;
    int64_t inaccessible = 0;
    bool stalledOrCancelled = false;
};

// The tree's leftovers are named "removed", its installed applications "installed".
bool benchAppIsInstalled(const std::string& identifier) { return identifier.find(".installed") != std::string::npos; }

ScanOptions scanOptions(const std::string& home, const BenchFolders& folders, bool deep) {
    ScanOptions options;
    options.home = home;
    options.deepScan = deep;
    options.systemRoots = folders.systemRoots;
    options.isInstalled = benchAppIsInstalled;
    return options;
}

ScanFigures figuresOf(const ScanResult& result) {
    ScanFigures figures;
    figures.candidates = result.files.size();
    std::set<std::string> keys;
    for (const auto& candidate : result.files) {
        if (candidate.category == Category::duplicates) {
            ++figures.duplicateFiles;
            keys.insert(candidate.duplicateKey.value_or(""));
        }
        if (candidate.category == Category::versions) ++figures.versionFiles;
    }
    figures.duplicateSets = keys.size();
    figures.timedOut = result.timedOutFolders.size();
    figures.inaccessible = result.inaccessible;
    figures.stalledOrCancelled = result.stalled || result.cancelled;
    return figures;
}

std::string describe(const ScanFigures& figures) {
    char text[256];
    std::snprintf(text, sizeof text, "%zu candidates, %zu identical files in %zu sets, %zu versions, %zu timed out, %lld refused%s",
                  figures.candidates, figures.duplicateFiles, figures.duplicateSets, figures.versionFiles,
                  figures.timedOut, static_cast<long long>(figures.inaccessible),
                  figures.stalledOrCancelled ? ", STALLED OR CANCELLED" : "");
    return text;
}

// Runs in the child: one scan, its figures written to `reportFd`.
int scanInChild(const ScanOptions& options, int reportFd) {
    const std::string text = describe(figuresOf(scanLocations(options)));
    const bool written = ::write(reportFd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return written ? 0 : 1;
}

// One side of a comparison: how to run it once, and what its runs gave.
struct Contender {
    Contender(std::string label, std::function<std::optional<Measurement>()> runOnce,
              std::function<std::string()> describeFindings = nullptr)
        : name(std::move(label)), run(std::move(runOnce)), findings(std::move(describeFindings)) {}

    std::string name;
    std::function<std::optional<Measurement>()> run;
    std::function<std::string()> findings;  // read after the untimed run
    std::vector<double> seconds;
    int64_t peakRssBytes = 0;
    std::string report;
    bool failed = false;

    double medianSeconds() const { return median(seconds); }
};

void runOnce(Contender& contender, bool timed) {
    if (contender.failed) return;
    const auto measurement = contender.run();
    if (!measurement || measurement->exitStatus != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", contender.name.c_str(), measurement ? measurement->exitStatus : -1);
        contender.failed = true;
        return;
    }
    contender.report = measurement->report;
    if (!timed) return;
    contender.seconds.push_back(measurement->seconds);
    contender.peakRssBytes = std::max(contender.peakRssBytes, measurement->peakRssBytes);
}

void printTable(const std::vector<Contender>& contenders) {
    std::printf("\n%-44s %9s %9s %9s %12s\n", "measurement", "median s", "min s", "max s", "peak RSS MB");
    for (const auto& contender : contenders) {
        if (contender.failed || contender.seconds.empty()) {
            std::printf("%-44s %9s\n", contender.name.c_str(), "failed");
            continue;
        }
        const auto [low, high] = std::minmax_element(contender.seconds.begin(), contender.seconds.end());
        std::printf("%-44s %9.3f %9.3f %9.3f %12.1f\n", contender.name.c_str(), contender.medianSeconds(), *low, *high,
                    contender.peakRssBytes / 1048576.0);
    }
}

// One ratio and its goals: one for trees of up to a million files, one for
// a million and more.
struct Goal {
    const char* name;
    const Contender& sparvel;
    const Contender& peer;
    double smallTree;
    double millionFiles;
};

// The goal table: each ratio of this run against the goal of this tree's size.
void printGoals(const std::vector<Goal>& goals, bool millionFiles) {
    std::printf("%-32s %9s %11s %11s   %s\n", "ratio (median / median)", "this run", "goal 100k", "goal 1M",
                millionFiles ? "(1M goal applies)" : "(100k goal applies)");
    for (const Goal& goal : goals) {
        const Contender& sparvel = goal.sparvel;
        const Contender& peer = goal.peer;
        if (sparvel.failed || peer.failed || sparvel.seconds.empty() || peer.seconds.empty()) {
            std::printf("%-32s %9s\n", goal.name, "failed");
            continue;
        }
        const double ratio = sparvel.medianSeconds() / peer.medianSeconds();
        const double applies = millionFiles ? goal.millionFiles : goal.smallTree;
        std::printf("%-32s %8.2fx %10s%.2f %10s%.2f   %s\n", goal.name, ratio, "<= ", goal.smallTree, "<= ",
                    goal.millionFiles, ratio <= applies ? "met" : "MISSED");
    }
}

// The load averages of the machine (1, 5 and 15 minutes), as /proc/loadavg gives them.
std::string machineLoad() {
    FILE* file = std::fopen("/proc/loadavg", "r");
    if (!file) return "unknown";
    double one = 0, five = 0, fifteen = 0;
    const bool read = std::fscanf(file, "%lf %lf %lf", &one, &five, &fifteen) == 3;
    std::fclose(file);
    if (!read) return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

std::string manifestOf(const std::string& home) {
    FILE* file = std::fopen((home + "/" + treeManifestName).c_str(), "r");
    if (!file) return "no manifest: not a generated tree";
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    std::string text = read ? line : "";
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

struct Arguments {
    std::string home;
    int repeat = 5;
    std::string profile;  // "standard" or "deep": one scan in this process
    std::string list;     // with profile: the file the scan's findings are written to
};

std::optional<Arguments> parseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const bool hasValue = index + 1 < argc;
        if (argument == "--repeat" && hasValue) arguments.repeat = std::max(1, std::atoi(argv[++index]));
        else if (argument == "--profile" && hasValue) arguments.profile = argv[++index];
        else if (argument == "--list" && hasValue) arguments.list = argv[++index];
        else if (!argument.empty() && argument[0] != '-' && arguments.home.empty()) arguments.home = argument;
        else return std::nullopt;
    }
    const bool profileKnown = arguments.profile.empty() || arguments.profile == "standard" || arguments.profile == "deep";
    if (arguments.home.empty() || !profileKnown || (!arguments.list.empty() && arguments.profile.empty()))
        return std::nullopt;
    return arguments;
}

// Bytes the allocator has handed out and not taken back.
double heapInUseMB() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1048576.0;
}

// The CPU time, user and system, of the calling thread so far.
double threadCPUSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& value) { return static_cast<double>(value.tv_sec) + value.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A figure of /proc/self/status ("VmHWM", "VmRSS"), in MB.
double statusMB(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    double kilobytes = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':' &&
            std::sscanf(line + length + 1, "%lf kB", &kilobytes) == 1)
            break;
    std::fclose(status);
    return kilobytes / 1024.0;
}

// The process's peak resident memory since the last call (VmHWM, which the
// call then resets to what is resident now), in MB.
double peakResidentSinceLastMB() {
    const double peak = statusMB("VmHWM");
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
    return peak;
}

// Every finding of `result`, one a line, in the result's order: each candidate
// with what it says about its file, then the folders and roots it reports.
bool writeFindings(const ScanResult& result, const std::string& path) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return false;
    for (const Candidate& file : result.files)
        std::fprintf(out, "%s\t%d\t%lld\t%llu\t%lld\t%lld\t%lld\t%s\t%s\n", file.id().c_str(),
                     static_cast<int>(file.category), static_cast<long long>(file.stamp.device),
                     static_cast<unsigned long long>(file.stamp.inode), static_cast<long long>(file.stamp.logicalSize),
                     static_cast<long long>(file.stamp.allocated), static_cast<long long>(file.effectiveBytes()),
                     file.cacheFolder.value_or("-").c_str(), file.duplicateKey.value_or("-").c_str());
    const auto paths = [out](const char* label, const std::vector<std::string>& list) {
        for (const std::string& folder : list) std::fprintf(out, "%s\t%s\n", label, folder.c_str());
    };
    paths("denied", result.deniedPaths);
    paths("timed out", result.timedOutFolders);
    paths("skipped", result.skippedRoots);
    std::fprintf(out, "inaccessible %lld, stalled %d, cancelled %d, trash blocked %d\n",
                 static_cast<long long>(result.inaccessible), result.stalled, result.cancelled, result.trashBlocked);
    return std::fclose(out) == 0;
}

// One scan in this process, with the time of each of its steps as the scan
// marks them (the walk, (deep) the two searches, the final sort and the
// release of the scan's own state) and the heap in use as each begins.
int profileOneScan(const std::string& home, const BenchFolders& folders, bool deep, const std::string& list) {
    using Clock = std::chrono::steady_clock;
    struct Step {
        std::string name;
        Clock::time_point start;
        double threadSeconds;  // CPU time of the scan's own thread so far
        double heapMB;
        double residentMB;
        double peakBeforeMB;  // the peak of the step before
    };
    std::vector<Step> steps;
    ScanOptions options = scanOptions(home, folders, deep);
    const double idleMB = statusMB("VmRSS");
    peakResidentSinceLastMB();
    options.stepStarted = [&steps](std::string_view name) {
        const double peak = peakResidentSinceLastMB();
        steps.push_back({std::string(name), Clock::now(), threadCPUSeconds(), heapInUseMB(), statusMB("VmRSS"), peak});
    };
    const auto start = Clock::now();
    const ScanResult result = scanLocations(options);
    const auto seconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    std::printf("%s scan: %.3f s; %s\n", deep ? "deep" : "standard", seconds(start, steps.back().start),
                describe(figuresOf(result)).c_str());
    std::printf("  resident before the scan %.1f MB; each step: its time, the CPU time of the scan's own thread in it,\n"
                "  heap and resident at its start, peak resident during it\n",
                idleMB);
    for (size_t index = 0; index + 1 < steps.size(); ++index)
        std::printf("  %-12s %7.3f s (own thread %6.3f s)   heap %7.1f MB, resident %7.1f MB, peak %7.1f MB\n",
                    steps[index].name.c_str(), seconds(steps[index].start, steps[index + 1].start),
                    steps[index + 1].threadSeconds - steps[index].threadSeconds, steps[index].heapMB,
                    steps[index].residentMB, steps[index + 1].peakBeforeMB);
    std::printf("  %-12s %7s     heap %7.1f MB, resident %7.1f MB\n", "result", "", steps.back().heapMB,
                steps.back().residentMB);
    if (!list.empty() && !writeFindings(result, list)) {
        std::fprintf(stderr, "sparvel-bench: cannot write %s\n", list.c_str());
        return 1;
    }
    return 0;
}

// A scratch folder for the peers' output, removed with its contents by the destructor.
class Scratch {
public:
    Scratch() {
        char pattern[] = "/tmp/sparvel-bench-XXXXXX";
        if (::mkdtemp(pattern)) path_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    bool ok() const { return !path_.empty(); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::vector<Contender> contenders(const std::string& home, const BenchFolders& folders, const Scratch& scratch) {
    const std::string jdupesOutput = scratch.file("jdupes.txt");
    const std::string rmlintJson = scratch.file("rmlint.json");
    const auto scan = [home, folders](bool deep) {
        return [home, folders, deep] {
            const ScanOptions options = scanOptions(home, folders, deep);
            return measureInChild([&](int reportFd) { return scanInChild(options, reportFd); });
        };
    };
    // rmlint keeps an existing output file under a new name, so each run starts without one.
    const auto command = [](std::vector<std::string> argv, std::string output, std::string stale = {}) {
        return [argv, output, stale] {
            if (!stale.empty()) ::unlink(stale.c_str());
            return measureCommand(argv, output);
        };
    };
    const auto duplicates = [](DuplicateCount count) {
        return std::to_string(count.files) + " identical files in " + std::to_string(count.sets) + " sets";
    };
    std::vector<Contender> list;
    list.emplace_back("Sparvel standard scan", scan(false));
    list.emplace_back("find -printf '%s %T@\\n' (same roots)", command(findCommand(folders), "/dev/null"));
    list.emplace_back("Sparvel deep scan", scan(true));
    list.emplace_back("jdupes -r -X size+=:1000000", command(jdupesCommand(folders), jdupesOutput),
                      [=] { return duplicates(countJdupesOutput(jdupesOutput)); });
    list.emplace_back("rmlint --size 1M --hidden", command(rmlintCommand(folders, rmlintJson), "/dev/null", rmlintJson),
                      [=] { return duplicates(countRmlintOutput(rmlintJson)); });
    list.emplace_back("idle child (baseline memory)", [] { return measureInChild([](int) { return 0; }); });
    for (auto& contender : list) {
        const std::string program = contender.name.substr(0, contender.name.find(' '));
        if (program != "Sparvel" && program != "idle" && !programExists(program)) {
            std::fprintf(stderr, "%s is not installed: skipped (scripts/install-deps.sh installs it)\n", program.c_str());
            contender.failed = true;
        }
    }
    return list;
}

// "N identical files in M sets" out of a report; empty when it has none.
std::string identicalFilesIn(const std::string& report) {
    static const std::regex pattern(R"(\d+ identical files in \d+ sets)");
    std::smatch match;
    return std::regex_search(report, match, pattern) ? match.str() : std::string();
}

// On this tree every side must find the same identical files; says whether they do.
void printAgreement(const Contender& deepScan, const std::vector<const Contender*>& peers) {
    const std::string ours = identicalFilesIn(deepScan.report);
    for (const Contender* peer : peers) {
        if (deepScan.failed || peer->failed) continue;
        const bool agree = !ours.empty() && ours == identicalFilesIn(peer->report);
        std::printf("identical files: Sparvel and %s %s\n", peer->name.substr(0, peer->name.find(' ')).c_str(),
                    agree ? "agree" : "DISAGREE");
    }
}

bool isMillionFileTree(const std::string& manifest) {
    long files = 0;
    return std::sscanf(manifest.c_str(), "files=%ld", &files) == 1 && files >= 1'000'000;
}

int compare(const std::string& home, int repeat, const BenchFolders& folders) {
    Scratch scratch;
    if (!scratch.ok()) {
        std::fprintf(stderr, "cannot create a scratch folder in /tmp\n");
        return 1;
    }
    std::vector<Contender> list = contenders(home, folders, scratch);
    std::printf("tree %s (%s): %zu standard roots, %zu folders searched for identical files\n", home.c_str(),
                manifestOf(home).c_str(), folders.standardRoots.size(), folders.classifiedFolders.size());
    std::printf("warming the cache (one untimed run of each)...\n");
    for (auto& contender : list) {
        runOnce(contender, false);
        if (contender.failed) continue;
        if (contender.findings) contender.report = contender.findings();
        if (!contender.report.empty()) std::printf("  %-42s %s\n", contender.name.c_str(), contender.report.c_str());
    }
    printAgreement(list[2], {&list[3], &list[4]});
    for (int round = 1; round <= repeat; ++round) {
        std::printf("round %d of %d (machine load %s)\n", round, repeat, machineLoad().c_str());
        std::fflush(stdout);
        // Interleaved, so a drift of the machine touches every side alike.
        for (auto& contender : list) runOnce(contender, true);
    }
    printTable(list);
    std::printf("\nratios (same tree, same run, warm cache; machine load now %s)\n", machineLoad().c_str());
    printGoals({{"standard scan / find", list[0], list[1], 0.3, 0.2},
                {"deep scan / jdupes", list[2], list[3], 0.3, 0.25},
                {"deep scan / rmlint", list[2], list[4], 0.3, 0.4}},
               isMillionFileTree(manifestOf(home)));
    const double baseline = list[5].peakRssBytes / 1048576.0;
    std::printf("peak memory above an idle child (%.1f MB): standard scan %.1f MB, deep scan %.1f MB\n", baseline,
                list[0].peakRssBytes / 1048576.0 - baseline, list[2].peakRssBytes / 1048576.0 - baseline);
    const bool anyFailed = std::any_of(list.begin(), list.end(), [](const Contender& c) { return c.failed; });
    return anyFailed ? 1 : 0;
}

}  // namespace
}  // namespace sparvel::bench

int main(int argc, char** argv) {
    using namespace sparvel::bench;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // progress shows as it happens, also through a pipe
    const auto arguments = parseArguments(argc, argv);
    if (!arguments) {
        std::fprintf(stderr, "usage: sparvel-bench [--repeat N] HOME\n"
                             "       sparvel-bench --profile standard|deep [--list FILE] HOME\n");
        return 2;
    }
    const std::optional<std::string> real = sparvel::resolvedPath(arguments->home);
    if (!real) {
        std::fprintf(stderr, "sparvel-bench: no folder %s\n", arguments->home.c_str());
        return 1;
    }
    const std::string& home = *real;
    useTreeAsUserFolders(home);
    const BenchFolders folders = benchFolders(home);
    if (!arguments->profile.empty()) return profileOneScan(home, folders, arguments->profile == "deep", arguments->list);
    return compare(home, arguments->repeat, folders);
}
