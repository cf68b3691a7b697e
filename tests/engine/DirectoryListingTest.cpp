#include "DirectoryListing.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "FixtureTree.h"

namespace sparvel {
namespace {

using namespace std::chrono_literals;
using Kind = DirectoryRead::Kind;
using testing::FixtureTree;

std::vector<std::string> urlsOf(const DirectoryRead& read) {
    std::vector<std::string> urls;
    for (const auto& entry : read.entries) urls.push_back(entry.url);
    std::sort(urls.begin(), urls.end());
    return urls;
}

// A stand-in read: paths starting with "hang:" block until the test lets one
// through; every other path answers at once with one entry named after it.
// Shared with the reads, so a read that outlives its test still has it.
struct ScriptedReads {
    std::mutex lock;
    std::condition_variable changed;
    int started = 0;
    int finished = 0;
    int permits = 0;
    ResourceKeys lastKeys = 0;

    void letThrough(int count) {
        {
            const std::lock_guard guard(lock);
            permits += count;
        }
        changed.notify_all();
    }

    void waitUntilFinished(int count) {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return finished >= count; });
    }

    void waitUntilStarted(int count) {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return started >= count; });
    }

    int startedCount() {
        const std::lock_guard guard(lock);
        return started;
    }

    DirectoryContents read(const std::string& url, ResourceKeys keys) {
        std::unique_lock guard(lock);
        ++started;
        lastKeys = keys;
        changed.notify_all();
        if (url.rfind("hang:", 0) == 0) {
            changed.wait(guard, [&] { return permits > 0; });
            --permits;
        }
        ++finished;
        changed.notify_all();
        DirectoryEntry entry;
        entry.url = url + "/entry";
        return {std::vector<DirectoryEntry>{entry}, 0};
    }
};

class DirectoryListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        setDirectoryReaderForTesting([reads = reads_](const std::string& url, ResourceKeys keys) { return reads->read(url, keys); });
    }

    // Lets every hung read finish, so the next test finds all slots free.
    void TearDown() override {
        setDirectoryReaderForTesting({});
        reads_->letThrough(1000);
        reads_->waitUntilFinished(reads_->startedCount());
    }

    // Lists with the walk's keys, measuring how long the call took.
    DirectoryRead timedList(const std::string& url, std::chrono::nanoseconds timeout, std::chrono::nanoseconds& took) {
        const auto start = std::chrono::steady_clock::now();
        DirectoryRead read = listDirectory(url, walkResourceKeys, timeout);
        took = std::chrono::steady_clock::now() - start;
        return read;
    }

    std::shared_ptr<ScriptedReads> reads_ = std::make_shared<ScriptedReads>();
};

TEST(DirectoryListing, ListsARealFolderWithoutItsHiddenEntries) {
    FixtureTree tree;
    tree.writeText("home/notes.txt", "x");
    tree.makeDir("home/Documents");
    tree.writeText("home/.profile", "x");
    tree.writeText("quiet/.only-hidden", "x");
    tree.writeText("file", "x");

    const DirectoryRead read = listDirectory(tree.path("home"), walkResourceKeys, 5s);
    ASSERT_EQ(read.kind, Kind::contents);
    EXPECT_EQ(urlsOf(read), (std::vector<std::string>{tree.path("home/Documents"), tree.path("home/notes.txt")}));
    for (const auto& entry : read.entries) EXPECT_TRUE(entry.valuesRead) << entry.url;

    const DirectoryRead quiet = listDirectory(tree.path("quiet"), isDirectoryKey, 5s);
    EXPECT_EQ(quiet.kind, Kind::contents);
    EXPECT_TRUE(quiet.entries.empty());

    for (const char* relative : {"missing", "file", "home/notes.txt/below"}) {
        const DirectoryRead refused = listDirectory(tree.path(relative), walkResourceKeys, 5s);
        EXPECT_EQ(refused.kind, Kind::denied) << relative;
        EXPECT_TRUE(refused.entries.empty()) << relative;
    }
}

TEST(DirectoryListing, AFolderWithoutReadPermissionIsDenied) {
    if (testing::permissionsAreMoot()) GTEST_SKIP() << "permissions do not apply to this user";
    FixtureTree tree;
    tree.writeText("locked/inside", "x");
    tree.chmod("locked", 0300);
    EXPECT_EQ(listDirectory(tree.path("locked"), walkResourceKeys, 5s).kind, Kind::denied);
}

TEST_F(DirectoryListingTest, PassesTheKeysAndAFailingOrThrowingReadIsDenied) {
    const DirectoryRead read = listDirectory("fast:a", isDirectoryKey, 2s);
    ASSERT_EQ(read.kind, Kind::contents);
    EXPECT_EQ(urlsOf(read), std::vector<std::string>{"fast:a/entry"});
    EXPECT_EQ(reads_->lastKeys, isDirectoryKey);

    // A failed read keeps its cause; a thrown one has none to keep.
    for (const int error : {EACCES, ENOENT, EIO}) {
        setDirectoryReaderForTesting([error](const std::string&, ResourceKeys) { return DirectoryContents{std::nullopt, error}; });
        const DirectoryRead failed = listDirectory("fast:b", walkResourceKeys, 2s);
        EXPECT_EQ(failed.kind, Kind::denied) << error;
        EXPECT_EQ(failed.error, error);
    }
    setDirectoryReaderForTesting([](const std::string&, ResourceKeys) -> DirectoryContents {
        throw std::runtime_error("read failed");
    });
    const DirectoryRead thrown = listDirectory("fast:c", walkResourceKeys, 2s);
    EXPECT_EQ(thrown.kind, Kind::denied);
    EXPECT_EQ(thrown.error, 0);
}

TEST_F(DirectoryListingTest, ASlowReadTimesOutAndItsLateAnswerReachesNoLaterCall) {
    std::chrono::nanoseconds took{};
    const DirectoryRead slow = timedList("hang:slow", 100ms, took);
    EXPECT_EQ(slow.kind, Kind::timedOut);
    EXPECT_TRUE(slow.entries.empty());
    EXPECT_GE(took, 100ms);

    const DirectoryRead meanwhile = listDirectory("fast:meanwhile", walkResourceKeys, 2s);
    ASSERT_EQ(meanwhile.kind, Kind::contents);
    EXPECT_EQ(urlsOf(meanwhile), std::vector<std::string>{"fast:meanwhile/entry"});

    reads_->letThrough(1);
    reads_->waitUntilFinished(2);
    const DirectoryRead after = listDirectory("fast:after", walkResourceKeys, 2s);
    ASSERT_EQ(after.kind, Kind::contents);
    EXPECT_EQ(urlsOf(after), std::vector<std::string>{"fast:after/entry"});
}

TEST_F(DirectoryListingTest, HungReadsKeepTheirSlotsSoTheTwentyFifthCallStallsUntilOneReturns) {
    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(listDirectory("hang:" + std::to_string(i), walkResourceKeys, 50ms).kind, Kind::timedOut) << i;
    EXPECT_EQ(reads_->startedCount(), 24);

    std::chrono::nanoseconds took{};
    EXPECT_EQ(timedList("fast:blocked", 100ms, took).kind, Kind::stalled);
    EXPECT_GE(took, 100ms);
    EXPECT_EQ(reads_->startedCount(), 24) << "a stalled call must not start a read";

    reads_->letThrough(1);
    reads_->waitUntilFinished(1);
    const DirectoryRead next = listDirectory("fast:next", walkResourceKeys, 2s);
    ASSERT_EQ(next.kind, Kind::contents);
    EXPECT_EQ(urlsOf(next), std::vector<std::string>{"fast:next/entry"});
    // That read gave its slot back; the other 23 still hold theirs.
    EXPECT_EQ(listDirectory("fast:again", walkResourceKeys, 2s).kind, Kind::contents);
    EXPECT_EQ(listDirectory("hang:24", walkResourceKeys, 50ms).kind, Kind::timedOut);
    EXPECT_EQ(listDirectory("fast:full", walkResourceKeys, 50ms).kind, Kind::stalled);
}

// Requests cancellation from another thread once `delay` has passed.
class CancelLater {
public:
    CancelLater(CancellationFlag& flag, std::chrono::milliseconds delay)
        : thread_([&flag, delay] {
              std::this_thread::sleep_for(delay);
              flag.requestCancellation();
          }) {}
    ~CancelLater() { thread_.join(); }

private:
    std::thread thread_;
};

// Lists `url` with a deadline far beyond a cancellation requested after
// 100 ms, so only the request can end the waits in time.
void expectCancelledAtOnce(const std::string& url) {
    constexpr auto longTimeout = 60s;
    CancellationFlag flag;
    const CancelLater cancel(flag, 100ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(listDirectory(url, walkResourceKeys, longTimeout, &flag).kind, Kind::cancelled) << url;
    EXPECT_LT(std::chrono::steady_clock::now() - start, longTimeout / 2) << url;
}

TEST_F(DirectoryListingTest, ACancellationRequestEndsTheAnswerWaitAndTheSlotWaitAtOnce) {
    expectCancelledAtOnce("hang:answer");
    for (int i = 0; i < 23; ++i)  // with the one above, every slot is held
        ASSERT_EQ(listDirectory("hang:" + std::to_string(i), walkResourceKeys, 20ms).kind, Kind::timedOut) << i;
    expectCancelledAtOnce("fast:slot");
    EXPECT_EQ(reads_->startedCount(), 24) << "a cancelled slot wait must not start a read";

    // A request made before the call starts nothing, even with slots free.
    reads_->letThrough(24);
    reads_->waitUntilFinished(24);
    CancellationFlag early;
    early.requestCancellation();
    EXPECT_EQ(listDirectory("fast:early", walkResourceKeys, 2s, &early).kind, Kind::cancelled);
    EXPECT_EQ(reads_->startedCount(), 24);
    // Without a request the flag changes nothing.
    CancellationFlag quiet;
    EXPECT_EQ(listDirectory("fast:quiet", walkResourceKeys, 2s, &quiet).kind, Kind::contents);
    EXPECT_EQ(listDirectory("hang:quiet", walkResourceKeys, 20ms, &quiet).kind, Kind::timedOut);
}

TEST_F(DirectoryListingTest, ListingsStartedAheadAreAwaitedInAnyOrderAndUnawaitedOnesGoOnUnread) {
    std::vector<PoolJob<DirectoryRead>> started;
    for (const char* url : {"fast:1", "hang:ahead", "fast:2"})
        started.push_back(startListing(url, walkResourceKeys, ListingClock::now() + 2s, nullptr));
    for (const auto& listing : started) ASSERT_EQ(listing.start, PoolWait::answered);

    EXPECT_EQ(urlsOf(awaitListing(started[2], ListingClock::now() + 2s, nullptr)), std::vector<std::string>{"fast:2/entry"});
    EXPECT_EQ(urlsOf(awaitListing(started[0], ListingClock::now() + 2s, nullptr)), std::vector<std::string>{"fast:1/entry"});
    EXPECT_EQ(awaitListing(started[1], ListingClock::now() + 20ms, nullptr).kind, Kind::timedOut);
    started.clear();  // the hung read keeps its slot; nobody waits for it

    // With every slot taken, a start that may not wait stalls at once.
    for (int i = 0; i < 23; ++i)
        started.push_back(startListing("hang:" + std::to_string(i), walkResourceKeys, ListingClock::now() + 2s, nullptr));
    const PoolJob<DirectoryRead> ahead = startListing("fast:ahead", walkResourceKeys, ListingClock::now(), nullptr);
    EXPECT_EQ(ahead.start, PoolWait::stalled);
    EXPECT_FALSE(ahead.reply) << "nothing was started";
    EXPECT_EQ(awaitListing(ahead, ListingClock::now() + 2s, nullptr).kind, Kind::stalled);
}

// Reads started together, as a walk starts its reads ahead, each start
// right after a warm read left a worker watching the queue for more work:
// that worker takes one of them, and if it takes the hung one, the reads
// behind it must still find workers. The race is narrow, so it is run many
// times; a read that waits for a busy worker instead misses its deadline.
TEST_F(DirectoryListingTest, ReadsQueuedTogetherNeverWaitBehindAHungOne) {
    constexpr int trials = 5000;
    // A read queued behind a hung one never starts, so a generous deadline still
    // catches it, and a busy machine does not make a quick read late.
    constexpr auto deadline = 1s;
    int late = 0;
    for (int trial = 0; trial < trials && late == 0; ++trial) {
        const std::string name = std::to_string(trial);
        const PoolJob<DirectoryRead> warm = startListing("fast:warm" + name, walkResourceKeys, ListingClock::now() + 2s, nullptr);
        ASSERT_EQ(awaitListing(warm, ListingClock::now() + 2s, nullptr).kind, Kind::contents);

        const auto start = ListingClock::now();
        const PoolJob<DirectoryRead> hung = startListing("hang:" + name, walkResourceKeys, start + 2s, nullptr);
        std::vector<PoolJob<DirectoryRead>> quick;
        for (int i = 0; i < 3; ++i)
            quick.push_back(startListing("fast:" + name + "-" + std::to_string(i), walkResourceKeys, start + 2s, nullptr));
        for (const auto& listing : quick) {
            const DirectoryRead read = awaitListing(listing, start + deadline, nullptr);
            if (read.kind != Kind::contents) ++late;
        }
        EXPECT_EQ(late, 0) << "trial " << trial;

        reads_->letThrough(1);
        ASSERT_EQ(awaitListing(hung, ListingClock::now() + 2s, nullptr).kind, Kind::contents);
    }
}

// Slots free now: taken one by one without waiting, then given back.
int freeSlots() {
    int taken = 0;
    while (tryTakeListingSlotLeaving(0)) ++taken;
    for (int i = 0; i < taken; ++i) giveBackListingSlot();
    return taken;
}

TEST_F(DirectoryListingTest, AJobOwningItsSlotHoldsItUntilItGivesItBack) {
    struct Answer {
        std::mutex lock;
        std::condition_variable changed;
        std::optional<DirectoryRead> read;
    };
    auto answer = std::make_shared<Answer>();
    ASSERT_EQ(takeListingSlot(ListingClock::now() + 2s, nullptr), PoolWait::answered);
    ASSERT_TRUE(runOwningSlot([answer] {
        DirectoryRead read = readListingHoldingSlot("hang:1", walkResourceKeys);
        giveBackListingSlot();
        const std::lock_guard guard(answer->lock);
        answer->read = std::move(read);
        answer->changed.notify_all();
    }));
    reads_->waitUntilStarted(1);
    EXPECT_EQ(freeSlots(), listingSlotCount - 1) << "the hung read keeps its job's slot";

    reads_->letThrough(1);
    std::unique_lock guard(answer->lock);
    ASSERT_TRUE(answer->changed.wait_for(guard, 5s, [&] { return answer->read.has_value(); }));
    EXPECT_EQ(answer->read->kind, Kind::contents);
    EXPECT_EQ(urlsOf(*answer->read), std::vector<std::string>{"hang:1/entry"});
    EXPECT_EQ(reads_->lastKeys, walkResourceKeys);
    guard.unlock();
    EXPECT_EQ(freeSlots(), listingSlotCount);
}

TEST(DirectoryListing, NeverRunsMoreThanTwentyFourReadsAtOnce) {
    auto inFlight = std::make_shared<std::atomic<int>>(0);
    auto most = std::make_shared<std::atomic<int>>(0);
    setDirectoryReaderForTesting([inFlight, most](const std::string& url, ResourceKeys) {
        const int now = ++*inFlight;
        int seen = most->load();
        while (now > seen && !most->compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(20ms);
        --*inFlight;
        DirectoryEntry entry;
        entry.url = url + "/entry";
        return DirectoryContents{std::vector<DirectoryEntry>{entry}, 0};
    });

    constexpr int callers = 40;
    std::vector<DirectoryRead> reads(callers);
    std::vector<std::thread> threads;
    for (int i = 0; i < callers; ++i)
        threads.emplace_back([&reads, i] { reads[i] = listDirectory("dir:" + std::to_string(i), walkResourceKeys, 10s); });
    for (auto& thread : threads) thread.join();
    setDirectoryReaderForTesting({});

    for (int i = 0; i < callers; ++i) {
        ASSERT_EQ(reads[i].kind, Kind::contents) << i;
        EXPECT_EQ(urlsOf(reads[i]), std::vector<std::string>{"dir:" + std::to_string(i) + "/entry"});
    }
    EXPECT_LE(most->load(), 24);
    EXPECT_GT(most->load(), 1) << "reads should run side by side";
}

}  // namespace
}  // namespace sparvel
