// A walk whose reads run ahead gives exactly what a walk listing one folder
// at a time gives: the same candidates in the same order, the same refusals
// (order and cap included), time-outs, skipped roots, stall and cancellation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DirectoryContents.h"
#include "DirectoryListing.h"
#include "FixtureTree.h"
#include "Scanner.h"
#include "ScopedVariable.h"
#include "WalkReads.h"

namespace sparvel {
namespace {

using testing::FixtureTree;
using namespace std::chrono_literals;

constexpr int64_t MB = 1'000'000;

// Everything a scan returns, written out, so two results compare as text.
std::string describe(const ScanResult& result) {
    std::ostringstream out;
    for (const Candidate& file : result.files) {
        out << file.id() << " " << label(file.category) << " " << file.effectiveBytes() << " " << file.stamp.inode << " "
            << file.cacheFolder.value_or("-") << " " << file.duplicateKey.value_or("-") << "\n";
    }
    out << "inaccessible " << result.inaccessible << "\n";
    for (const std::string& path : result.deniedPaths) out << "denied " << path << "\n";
    for (const std::string& path : result.timedOutFolders) out << "timed out " << path << "\n";
    for (const std::string& path : result.skippedRoots) out << "skipped " << path << "\n";
    out << "stalled " << result.stalled << " cancelled " << result.cancelled << " trash blocked " << result.trashBlocked;
    return out.str();
}

// The listing stand-in: the real listing, except that some folders are
// refused, some are gone (removed, or a file in their place), some hang until
// the gate opens, one answers with an entry whose values could not be read,
// and one may request cancellation. It counts the reads running at once, to
// show that reads did run ahead.
struct Reads {
    std::vector<std::string> refused;
    std::vector<std::string> removed;
    std::vector<std::string> replacedByAFile;
    std::vector<std::string> hanging;
    std::string unreadableEntryIn;
    std::string cancelAt;
    CancellationFlag* cancel = nullptr;
    // How long a read that does not hang takes at least.
    std::chrono::nanoseconds pause = std::chrono::milliseconds(1);

    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    int running = 0;
    int answering = 0;  // running reads that do not hang
    int mostAnswering = 0;
    std::map<std::string, int> timesRead;

    bool hangs(const std::string& url) const { return std::find(hanging.begin(), hanging.end(), url) != hanging.end(); }

    static bool among(const std::vector<std::string>& folders, const std::string& url) {
        return std::find(folders.begin(), folders.end(), url) != folders.end();
    }

    DirectoryContents read(const std::string& url, ResourceKeys keys) {
        const bool hung = hangs(url);
        {
            std::unique_lock guard(lock);
            ++running;
            ++timesRead[url];
            if (!hung) mostAnswering = std::max(mostAnswering, ++answering);
            if (hung) changed.wait(guard, [&] { return open; });
        }
        // Long enough that reads in flight together are seen together, even
        // where a busy machine runs each one's thread only now and then.
        if (!hung && pause.count() > 0) std::this_thread::sleep_for(pause);
        if (cancel && url == cancelAt) cancel->requestCancellation();
        DirectoryContents contents{std::nullopt, EACCES};
        if (among(removed, url)) contents.error = ENOENT;
        if (among(replacedByAFile, url)) contents.error = ENOTDIR;
        if (!among(refused, url) && !folderIsGone(contents.error)) contents = directoryContents(url, keys);
        auto& entries = contents.entries;
        if (entries && url == unreadableEntryIn && !entries->empty()) {
            DirectoryEntry unread;
            unread.url = entries->front().url;
            entries->front() = unread;
        }
        {
            const std::lock_guard guard(lock);
            --running;
            if (!hung) --answering;
        }
        changed.notify_all();
        return contents;
    }

    // Lets every hung read return and waits until none runs.
    void release() {
        std::unique_lock guard(lock);
        open = true;
        changed.notify_all();
        changed.wait(guard, [&] { return running == 0; });
        open = false;
    }
};

class ReadAheadWalkTest : public ::testing::Test {
protected:
    void TearDown() override {
        setDirectoryReaderForTesting({});
        setReadAheadForTesting(std::nullopt);
    }

    // The scan twice, listing one folder at a time and reading ahead.
    std::pair<ScanResult, ScanResult> serialAndReadingAhead(const ScanOptions& options) {
        setDirectoryReaderForTesting([reads = reads](const std::string& url, ResourceKeys keys) { return reads->read(url, keys); });
        setReadAheadForTesting(0);
        ScanResult serial = scanLocations(options);
        reads->release();
        EXPECT_EQ(reads->mostAnswering, 1) << "the serial walk lists one folder at a time";
        reads->mostAnswering = 0;
        setReadAheadForTesting(std::nullopt);
        ScanResult ahead = scanLocations(options);
        reads->release();
        return {std::move(serial), std::move(ahead)};
    }

    ScanOptions scanOptions(std::chrono::nanoseconds timeout, bool deep) const {
        ScanOptions options;
        options.home = tree.root();
        options.now = now;
        options.timeout = timeout;
        options.deepScan = deep;
        return options;
    }

    void file(const std::string& relative, int64_t size, double days, uint32_t seed = 0) {
        tree.writeFile(relative, size, seed);
        tree.setAge(relative, days, now);
    }

    const Date now = std::chrono::system_clock::now();
    FixtureTree tree;
    const testing::ScopedVariable dataHome{"XDG_DATA_HOME", tree.path(".xdg")};
    std::shared_ptr<Reads> reads = std::make_shared<Reads>();
};

TEST_F(ReadAheadWalkTest, SameResultAsTheSerialWalk) {
    // Enough folders, at several depths, for reads to run far ahead.
    for (int a = 0; a < 6; ++a) {
        for (int b = 0; b < 5; ++b) {
            for (int c = 0; c < 3; ++c) {
                const std::string folder = "Documents/a" + std::to_string(a) + "/b" + std::to_string(b) + "/c" + std::to_string(c);
                file(folder + "/note.txt", 10, 1);
                file("Library/Caches/app" + std::to_string(a) + "/b" + std::to_string(b) + "/c" + std::to_string(c) + "/blob",
                     100 + a * 10 + b, 0);
            }
        }
        file("Documents/a" + std::to_string(a) + "/old.bin", MB + 4096 * a, 400);
    }
    file("Documents/a0/b0/copy.bin", MB, 5, 7);
    file("Documents/a4/b4/copy.bin", MB, 9, 7);
    file("Documents/a2/Report.docx", 6000, 1, 1);
    file("Documents/a5/b1/Report (2).docx", 5000, 1, 2);
    file("Documents/a0/Thing.app/Contents/huge.bin", 150 * MB, 0);  // a package: never entered
    tree.symlink(tree.path("Documents/a1"), "Documents/a0/link-to-a1");
    tree.symlink(tree.path("Documents/a0/old.bin"), "Documents/a3/link-to-file");
    file("Library/Caches/app0/pair-one", 10, 0);
    tree.hardlink("Library/Caches/app0/pair-one", "Library/Caches/app5/b4/pair-two");
    file(".xdg/Trash/files/gone.doc", 10, 0);

    reads->refused = {tree.path("Documents/a1/b2"), tree.path("Library/Caches/app3/b1"), tree.path("Library/Caches/app4")};
    // Gone between the listing of their folder and their own.
    reads->removed = {tree.path("Documents/a5/b3"), tree.path("Library/Caches/app1/b2/c0")};
    reads->replacedByAFile = {tree.path("Documents/a0/b4")};
    reads->hanging = {tree.path("Documents/a3/b1"), tree.path("Library/Caches/app2/b0")};
    reads->unreadableEntryIn = tree.path("Documents/a2/b3");

    const auto [serial, ahead] = serialAndReadingAhead(scanOptions(1s, true));

    EXPECT_EQ(describe(ahead), describe(serial));
    EXPECT_GT(reads->mostAnswering, 1) << "the reads should have run ahead of the walk";
    // The fixture holds something of every kind.
    EXPECT_EQ(serial.timedOutFolders.size(), 2u);
    EXPECT_EQ(serial.deniedPaths.size(), 4u) << "three refused folders and one unreadable entry; none of the gone";
    EXPECT_EQ(serial.inaccessible, 4);
    EXPECT_FALSE(serial.stalled || serial.cancelled);
}

TEST_F(ReadAheadWalkTest, SameResultWithMoreFoldersThanMayBeHeld) {
    // Readers that outrun the walk stop at the bounds on listings held (past
    // the first, they read only folders the walk reaches before those held)
    // and start again as it consumes them.
    size_t folders = 0;
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 60; ++b, ++folders) {
            const std::string folder = "Documents/a" + std::to_string(a) + "/b" + std::to_string(b);
            file(folder + "/note.txt", 10 + b, 1);
            if (b % 7 == 0) file(folder + "/deeper/old.bin", MB + 4096 * b, 400);
        }
    ASSERT_GT(folders, WalkReads::maxHeld) << "the fixture must hold more folders than may be held";
    reads->hanging = {tree.path("Documents/a9/b30")};

    const auto [serial, ahead] = serialAndReadingAhead(scanOptions(1s, false));

    EXPECT_EQ(describe(ahead), describe(serial));
    EXPECT_EQ(serial.timedOutFolders.size(), 1u);
}

TEST_F(ReadAheadWalkTest, SameResultWhenAnswersArriveAsTheWalkTakesThem) {
    // Reads that take no time answer while the walk looks at their folders,
    // over and over: the walk takes each answer whole, never half written.
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b)
            for (int c = 0; c < 4; ++c)
                file("Library/Caches/app" + std::to_string(a) + "/b" + std::to_string(b) + "/c" + std::to_string(c) +
                         "/blob",
                     10 + c, 0);
    reads->pause = {};

    for (int round = 0; round < 5; ++round) {
        reads->mostAnswering = 0;
        const auto [serial, ahead] = serialAndReadingAhead(scanOptions(1s, false));
        ASSERT_EQ(describe(ahead), describe(serial)) << "round " << round;
        ASSERT_EQ(serial.files.size(), 400u);
    }
}

TEST_F(ReadAheadWalkTest, SameResultWhenHeldListingsAreDroppedForFoldersTheWalkReachesSooner) {
    // While the walk waits for a hung folder, readers hold listings of a wide
    // subtree the walk reaches late, and learn of a deep comb it reaches
    // sooner only a level at a time: once the comb's listings fill the bound,
    // they drop held listings of the wide subtree to read on, and read those
    // again later.
    const std::vector<std::string> names = {"x", "y", "z"};
    for (const std::string& name : names) tree.makeDir("Library/Caches/" + name);
    std::vector<std::string> listed;  // in the order the walk's listing gives them
    for (const auto& entry : std::filesystem::directory_iterator(tree.path("Library/Caches")))
        listed.push_back(entry.path().filename().string());
    ASSERT_EQ(listed.size(), names.size());
    // The walk reaches the last one listed first, the first one last.
    const std::string wide = "Library/Caches/" + listed[0];
    const std::string comb = "Library/Caches/" + listed[1];
    reads->hanging = {tree.path("Library/Caches/" + listed[2])};
    for (size_t i = 0; i < WalkReads::heldFreely + 100; ++i) file(wide + "/w" + std::to_string(i) + "/blob", 10, 0);
    std::string level = comb;
    for (size_t depth = 0; depth * 5 < WalkReads::maxHeld + 100; ++depth) {
        for (int tooth = 0; tooth < 4; ++tooth) file(level + "/t" + std::to_string(tooth) + "/blob", 20 + tooth, 0);
        level += "/c" + std::to_string(depth);
        file(level + "/blob", 30, 0);
    }

    const auto [serial, ahead] = serialAndReadingAhead(scanOptions(1s, false));

    EXPECT_EQ(describe(ahead), describe(serial));
    EXPECT_EQ(serial.timedOutFolders.size(), 1u);
    const bool someReadTwice = std::any_of(reads->timesRead.begin(), reads->timesRead.end(),
                                           [](const auto& entry) { return entry.second > 2; });
    EXPECT_TRUE(someReadTwice) << "the readers should have dropped a held listing and read its folder again";
}

TEST_F(ReadAheadWalkTest, SameStallAndSameCappedRefusals) {
    file("Downloads/one.bin", 2 * MB, 1, 3);
    file("Downloads/two.bin", 2 * MB, 1, 3);
    for (int i = 0; i < 520; ++i) reads->refused.push_back(tree.makeDir("Desktop/refused/r" + std::to_string(i)));
    for (int i = 0; i < 30; ++i) reads->hanging.push_back(tree.makeDir("Desktop/hung/sub" + std::to_string(i)));
    file("Documents/huge.bin", 150 * MB, 0);  // a later root: never walked
    file(".xdg/Trash/files/t", 10, 0);

    const auto [serial, ahead] = serialAndReadingAhead(scanOptions(250ms, true));

    EXPECT_EQ(describe(ahead), describe(serial));
    EXPECT_TRUE(serial.stalled);
    EXPECT_EQ(serial.inaccessible, 520);
    EXPECT_EQ(serial.deniedPaths.size(), 500u);
}

TEST_F(ReadAheadWalkTest, SameCancelledResult) {
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b) file("Documents/a" + std::to_string(a) + "/b" + std::to_string(b) + "/f", 10, 1);
    reads->hanging = {tree.path("Documents/a1")};
    CancellationFlag flag;
    reads->cancel = &flag;
    reads->cancelAt = tree.path("Documents/a6/b2");

    ScanOptions options = scanOptions(1s, false);
    options.cancel = &flag;
    setDirectoryReaderForTesting([reads = reads](const std::string& url, ResourceKeys keys) { return reads->read(url, keys); });
    setReadAheadForTesting(0);
    const ScanResult serial = scanLocations(options);
    reads->release();
    CancellationFlag second;
    reads->cancel = &second;
    options.cancel = &second;
    setReadAheadForTesting(std::nullopt);
    const ScanResult ahead = scanLocations(options);
    reads->release();

    EXPECT_TRUE(serial.cancelled);
    EXPECT_EQ(describe(ahead), describe(serial));
}

}  // namespace
}  // namespace sparvel
