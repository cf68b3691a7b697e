/*
 * Checks that looking up the per-user system folders ends in bounded time when the cache folder
 * lies on a volume that does not answer. The test first lets the lookup run into its 200 ms limit,
 * then has a second thread cancel a lookup that could wait 60 s. Both must return no roots.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "FixtureTree.h"
#include "HungMount.h"
#include "ScopedVariable.h"
#include "SystemPlaces.h"

// Its own executable: the per-user folders are resolved once per process,
// and here the first resolution meets a dead volume.
namespace sparvel {
namespace {

using namespace std::chrono_literals;

TEST(HungSystemRoots, ACacheFolderOnADeadVolumeCostsTheScanOneTimeOutAndCancellingEndsTheWait) {
    testing::FixtureTree tree;
    const testing::HungMount dead(tree.makeDir("dead"));
    if (!dead.mounted()) GTEST_SKIP() << "no hung volume here: " << dead.whyNot();
    const testing::ScopedVariable cache("XDG_CACHE_HOME", tree.path("dead/cache"));
    const testing::ScopedVariable temporary("TMPDIR", nullptr);

    const auto timedStart = std::chrono::steady_clock::now();
    EXPECT_TRUE(extraSystemRoots(200ms, nullptr).empty());
    const auto timedTook = std::chrono::steady_clock::now() - timedStart;
    EXPECT_GE(timedTook, 200ms);
    EXPECT_LT(timedTook, 10s);

    constexpr auto longTimeout = 60s;
    CancellationFlag flag;
    std::thread canceller([&flag] {
        std::this_thread::sleep_for(100ms);
        flag.requestCancellation();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(extraSystemRoots(longTimeout, &flag).empty());
    canceller.join();
    // Half the limit, 30 s, tells a cancelled wait from one that ran its full time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, longTimeout / 2);
}

}  // namespace
}  // namespace sparvel
