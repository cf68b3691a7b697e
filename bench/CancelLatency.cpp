// sparvel-bench-cancel: how long a deep scan takes to return after its
// cancellation is requested while it waits on hung volumes, with the scan's
// own 8-second listing time-out. Three stalls, each cancelled after 2 s:
// every listing slot held by hung reads, a root whose check hangs, a folder
// whose listing hangs. Then a scan cancelled 200 ms into its search for
// identical files, while it reads an identical pair of 2 GB files.
//   sparvel-bench-cancel
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "DirectoryContents.h"
#include "DirectoryListing.h"
#include "ScanRoots.h"
#include "Scanner.h"

namespace sparvel::bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Holds every hung call until opened.
struct Gate {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;

    void wait() {
        std::unique_lock guard(lock);
        opened.wait(guard, [this] { return open; });
    }
    void release() {
        {
            const std::lock_guard guard(lock);
            open = true;
        }
        opened.notify_all();
    }
};

// A small home with something under each kind of root a deep scan builds.
std::string makeHome() {
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / ("sparvel-cancel-" + std::to_string(::getpid()));
    for (const char* folder : {"Downloads", "Documents/Projects", "Code", "Library/Caches/app",
                               "Library/Application Support/com.example.gone", "Library/Containers/com.example.box"})
        fs::create_directories(home / folder);
    std::ofstream(home / "Downloads/Setup.dmg") << "x";
    return home.string();
}

// Two identical files of 2 GB in a folder the deep scan searches for
// identical files. Sparse: one byte written, the rest a hole, so they cost
// no disk and are read without waiting on it.
bool addIdenticalPair(const std::string& home) {
    namespace fs = std::filesystem;
    for (const char* name : {"Documents/Projects/disk.img", "Documents/Projects/disk copy.img"}) {
        const fs::path path = fs::path(home) / name;
        std::ofstream(path) << "x";
        std::error_code error;
        fs::resize_file(path, 2'000'000'000, error);
        if (error) return false;
    }
    return true;
}

enum class Stall { everySlotHeld, hungRootCheck, hungFolder, duplicateSearch };

const char* nameOf(Stall stall) {
    switch (stall) {
        case Stall::everySlotHeld: return "every slot held by hung reads";
        case Stall::hungRootCheck: return "a root whose check hangs";
        case Stall::hungFolder: return "a folder whose listing hangs";
        case Stall::duplicateSearch: return "reading a 2 GB identical pair";
    }
    return "";
}

// Reports when the scan has reached the search for identical files.
struct Reached {
    std::mutex lock;
    std::condition_variable changed;
    bool duplicates = false;

    void report(const std::string& label) {
        if (label != "duplicates") return;
        {
            const std::lock_guard guard(lock);
            duplicates = true;
        }
        changed.notify_all();
    }
    void waitForDuplicates() {
        std::unique_lock guard(lock);
        changed.wait(guard, [this] { return duplicates; });
    }
};

// Milliseconds from the cancellation request to the scan's return.
double cancelLatency(const std::string& home, Stall stall) {
    auto gate = std::make_shared<Gate>();
    const std::string downloads = home + "/Downloads";
    if (stall == Stall::hungRootCheck)
        setRootCheckForTesting([gate, downloads](const std::string& url) {
            if (url == downloads) gate->wait();
            return checkRoot(url);
        });
    if (stall == Stall::hungFolder)
        setDirectoryReaderForTesting([gate, downloads](const std::string& url, ResourceKeys keys) {
            if (url == downloads) gate->wait();
            return directoryContents(url, keys);
        });
    int held = 0;
    while (stall == Stall::everySlotHeld && held < 24 && takeListingSlot(Clock::now() + 10s, nullptr) == PoolWait::answered)
        ++held;

    CancellationFlag flag;
    ScanOptions options;
    options.home = home;
    options.deepScan = true;
    options.includeXcode = true;
    options.timeout = 8s;
    options.isInstalled = [](const std::string&) { return false; };
    options.cancel = &flag;
    Reached reached;
    options.progress = [&reached](const std::string& label) { reached.report(label); };
    Clock::time_point requested;
    std::thread canceller([&] {
        if (stall == Stall::duplicateSearch) {
            reached.waitForDuplicates();
            std::this_thread::sleep_for(200ms);
        } else {
            std::this_thread::sleep_for(2s);
        }
        requested = Clock::now();
        flag.requestCancellation();
    });
    const ScanResult result = scanLocations(options);
    const Clock::time_point returned = Clock::now();
    canceller.join();

    gate->release();
    for (int i = 0; i < held; ++i) runHoldingSlot({});
    setRootCheckForTesting({});
    setDirectoryReaderForTesting({});
    if (!result.cancelled) std::fprintf(stderr, "%s: the scan was not cancelled\n", nameOf(stall));
    return std::chrono::duration<double, std::milli>(returned - requested).count();
}

}  // namespace
}  // namespace sparvel::bench

int main() {
    using namespace sparvel::bench;
    const std::string home = makeHome();
    for (Stall stall : {Stall::everySlotHeld, Stall::hungRootCheck, Stall::hungFolder})
        std::printf("%-32s returned %8.3f ms after the request\n", nameOf(stall), cancelLatency(home, stall));
    const bool paired = addIdenticalPair(home);
    if (paired)
        std::printf("%-32s returned %8.3f ms after the request\n", nameOf(Stall::duplicateSearch),
                    cancelLatency(home, Stall::duplicateSearch));
    else
        std::fprintf(stderr, "cannot write the identical pair under %s\n", home.c_str());
    std::filesystem::remove_all(home);
    return paired ? 0 : 1;
}
