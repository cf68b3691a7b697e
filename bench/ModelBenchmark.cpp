// The review model at scale: publishes a synthetic scan result of N
// candidates (about 45 % caches in 1,500 folders, sets of 2 to 4 identical
// files, version lists of 2 to 8, the rest logs, installers, old, large, Trash
// and Mail files) and times what the main thread does with it.
//
//   sparvel-bench-model [--candidates N] [--seed S] [--repeat R]
#include <malloc.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ItemBuilder.h"
#include "ReviewModel.h"
#include "ScanResult.h"

using namespace sparvel;
using Clock = std::chrono::steady_clock;

namespace {

// Defaults apply to each flag left out of the command line, so a run without arguments publishes
// 100,000 candidates five times with seed 1.
struct Options {
    size_t candidates = 100'000;
    unsigned seed = 1;
    int repeat = 5;
};

// Only a prefix for the invented paths and the home folder handed to the item builder; the
// generator creates no files under it.
const std::string home = "/home/bench-user";

// Makes one file of the given category with a random stamp. It takes five draws from the shared
// generator, so adding, removing or moving a draw changes every later file of the same seed, and
// figures from before and after such a change no longer describe the same data.
Candidate candidate(std::string path, Category category, std::mt19937_64& random) {
    Candidate file;
    file.url = std::move(path);
    file.category = category;
    // One to 20,000 blocks of 4,096 bytes. Taking off at most 4,095 bytes for the logical size
    // keeps it above zero and inside the last block: 3 blocks give 12,288 bytes allocated and a
    // logical size from 8,193 to 12,288.
    int64_t blocks = static_cast<int64_t>(random() % 20'000) + 1;
    file.stamp.allocated = blocks * 4096;
    file.stamp.logicalSize = file.stamp.allocated - static_cast<int64_t>(random() % 4096);
    // About one file in 50 has a second hard link.
    file.stamp.linkCount = random() % 50 == 0 ? 2 : 1;
    file.stamp.inode = random();
    file.stamp.device = 2049;
    // The same second goes into the stamp and into the candidate's own date, so the two agree.
    int64_t seconds = 1'600'000'000 + static_cast<int64_t>(random() % 100'000'000);
    file.stamp.modified = {seconds, 0};
    file.modified = Date(std::chrono::seconds(seconds));
    return file;
}

// 64 random hex digits, one draw each, so two sets practically never get the same key.
std::string hexKey(std::mt19937_64& random) {
    static const char digits[] = "0123456789abcdef";
    std::string key(64, '0');
    for (char& c : key) c = digits[random() % 16];
    return key;
}

// The mix of the issue that set the goals.
ScanResult syntheticResult(size_t n, unsigned seed) {
    std::mt19937_64 random(seed);
    ScanResult result;
    result.files.reserve(n);
    // Whole-number shares: 100,000 candidates give 45,000 caches, 5,000 duplicates and 10,000
    // versions. The last loop fills up to n, so it also takes whatever the divisions round off.
    const size_t caches = n * 45 / 100, duplicates = n * 5 / 100, versions = n * 10 / 100;
    // As a scan gives them: the files of one folder share its text, the members of one group their key.
    std::vector<SharedText> cacheFolders;
    for (size_t folder = 0; folder < 1500; ++folder)
        cacheFolders.push_back(home + "/Library/Caches/com.example.app" + std::to_string(folder));
    // Deals the files out to the folders in turn; with 45,000 cache files each of the 1,500
    // folders gets 30.
    for (size_t i = 0; i < caches; ++i) {
        const SharedText& cacheFolder = cacheFolders[i % cacheFolders.size()];
        Candidate file = candidate(*cacheFolder + "/data/blob" + std::to_string(i) + ".cache", Category::caches, random);
        file.cacheFolder = cacheFolder;
        result.files.push_back(std::move(file));
    }
    for (size_t i = 0; i < duplicates;) {
        // Two to four copies, cut to what is left of the share so the total comes out exact; the
        // last set can therefore be smaller. The inner loop advances `i` as well, which is why the
        // outer loop has no step of its own.
        size_t copies = std::min<size_t>(2 + random() % 3, duplicates - i);
        const SharedText key = hexKey(random);
        for (size_t c = 0; c < copies; ++c, ++i) {
            Candidate file = candidate(home + "/Documents/Set" + std::to_string(i) + "/photo" + std::to_string(c) + ".jpg",
                                       Category::duplicates, random);
            file.duplicateKey = key;
            result.files.push_back(std::move(file));
        }
    }
    for (size_t i = 0; i < versions;) {
        // Two to eight versions per list, with the last one cut in the same way as the duplicate
        // sets.
        size_t count = std::min<size_t>(2 + random() % 7, versions - i);
        const SharedText key = "report" + std::to_string(i) + ".docx";
        for (size_t c = 0; c < count; ++c, ++i) {
            Candidate file = candidate(home + "/Documents/Reports/Report" + std::to_string(i) + " (" +
                                           std::to_string(c + 1) + ").docx",
                                       Category::versions, random);
            file.duplicateKey = key;
            result.files.push_back(std::move(file));
        }
    }
    const Category rest[] = {Category::logs,  Category::installers, Category::old,
                             Category::large, Category::trash,      Category::mailAttachments};
    const char* folders[] = {"/Library/Logs/app/", "/Downloads/", "/Documents/Old/", "/Movies/", "/.local/share/Trash/files/",
                             "/Library/Mail Downloads/"};
    // `rest` and `folders` are read with the same index, so their entries must stay in step: a new
    // category needs its folder at the same position, and the 6 below must grow with them. `i`
    // carries on from the files already made, which keeps the file numbers unique here.
    for (size_t i = result.files.size(), k = 0; i < n; ++i, ++k) {
        size_t which = k % 6;
        result.files.push_back(candidate(home + folders[which] + "file" + std::to_string(i) + ".bin", rest[which], random));
    }
    return result;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

size_t heapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// Takes a copy because it sorts. An even count gives the upper of the two middle values, for
// example the third smallest of four. The list must not be empty, which the lower bound on
// `--repeat` ensures.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// What the scan task does on the main thread once the engine returned: build, group, publish.
void publish(ReviewModel& model, ScanResult result) {
    // The files are moved in, so the time measured around this function has no copy of the whole
    // candidate list in it.
    ItemBuilder::Results built = ItemBuilder::buildResults(std::move(result.files), std::nullopt, home);
    model.publish(std::move(built.groups), std::move(built.items));
}

// Reads the arguments as pairs of flag and value; an unknown flag prints the usage and ends the
// process with status 2.
Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--candidates") options.candidates = std::stoul(argv[i + 1]);
        else if (flag == "--seed") options.seed = static_cast<unsigned>(std::stoul(argv[i + 1]));
        else if (flag == "--repeat") options.repeat = std::max(1, std::stoi(argv[i + 1]));
        else {
            std::fprintf(stderr, "usage: sparvel-bench-model [--candidates N] [--seed S] [--repeat R]\n");
            std::exit(2);
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options = parse(argc, argv);
    std::printf("review model, %zu candidates (seed %u), median of %d\n", options.candidates, options.seed,
                options.repeat);

    std::vector<double> first, rescan, toggles, fullySelected;
    double bytesPerCandidate = 0;
    size_t groups = 0;
    for (int round = 0; round < options.repeat; ++round) {
        // Every round uses the same seed and a new model, so the rounds differ by the machine's
        // noise and not by their data. The result is made before the clock starts.
        ScanResult result = syntheticResult(options.candidates, options.seed);
        size_t before = heapInUse();
        auto model = std::make_unique<ReviewModel>();
        auto start = Clock::now();
        publish(*model, std::move(result));
        first.push_back(millisecondsSince(start));
        bytesPerCandidate = static_cast<double>(heapInUse() - before) / static_cast<double>(options.candidates);
        groups = 0;
        // Counts the groups of the first scan, before the rescan replaces them.
        for (const auto& [kind, list] : model->groupsByKind()) groups += list.size();

        // A rescan replaces results the model already holds.
        ScanResult again = syntheticResult(options.candidates, options.seed + 1);
        // The clock restarts only after the second result exists. The next seed gives its cache
        // files the same paths as before but other sizes, inodes and dates.
        start = Clock::now();
        publish(*model, std::move(again));
        rescan.push_back(millisecondsSince(start));

        model->setKindSelected("caches", true);
        for (const QString& kind : model->kindsWithItemsNames()) model->setKindSelected(kind, true);
        // Runs untimed, so that any work the summary has left after selecting everything is not
        // charged to the toggle below.
        model->selectionSummary();
        const ReviewItem& some = *model->items()[model->items().size() / 2];
        start = Clock::now();
        model->toggle(some);
        model->selectionSummary();
        toggles.push_back(millisecondsSince(start));
        // Puts the item back, so everything is selected again when the fully selected groups are
        // timed.
        model->toggle(some);
        model->selectionSummary();

        start = Clock::now();
        size_t full = model->fullySelectedGroups().size();
        fullySelected.push_back(millisecondsSince(start));
        // With everything selected there should be such groups; a zero means the time just taken
        // says little, so the output points it out.
        if (full == 0) std::printf("  (no fully selected groups?)\n");
    }
    std::printf("  groups                                      %zu\n", groups);
    std::printf("  publish a first scan                        %8.1f ms   (goal < 300 ms)\n", median(first));
    std::printf("  publish a rescan                            %8.1f ms   (goal < 300 ms)\n", median(rescan));
    std::printf("  memory the model keeps                      %8.0f B per candidate   (goal < 1024)\n",
                bytesPerCandidate);
    std::printf("  one toggle + summary, everything selected   %8.2f ms   (goal < 16 ms)\n", median(toggles));
    std::printf("  fullySelectedGroups, everything selected    %8.2f ms   (goal < 50 ms)\n", median(fullySelected));
    return 0;
}
