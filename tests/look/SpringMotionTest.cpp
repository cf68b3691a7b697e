// The interactive spring that the orb's tilt follows: it reaches its target within its response,
// keeps its velocity when the target moves, and does not depend on the frame rate.
#include <gtest/gtest.h>

#include <cmath>

#include "Spring.h"

namespace sparvel {
namespace {

constexpr SpringParameters tilt{0.35, 0.8};
constexpr double blend = 0.25;

// Runs `motion` for `seconds` in frames of `frame` seconds, calling `each(t)` before every frame.
template <typename Each>
void run(SpringMotion& motion, double seconds, double frame, Each each) {
    for (double t = 0; t < seconds - 1e-9; t += frame) {
        each(t);
        motion.advance(frame);
    }
}

TEST(SpringMotionTest, ReachesItsTargetWithinItsResponse) {
    SpringMotion motion;
    motion.retarget(1, tilt, blend);
    double reached = -1;
    run(motion, 1, 1.0 / 60, [&](double t) {
        if (reached < 0 && motion.value() >= 0.99) reached = t;
    });
    EXPECT_GT(reached, 0);
    EXPECT_LE(reached, tilt.response);
    // And then comes to rest exactly on it.
    EXPECT_FALSE(motion.moving());
    EXPECT_EQ(motion.value(), 1);
}

TEST(SpringMotionTest, KeepsItsSpeedWhileThePointerSweepsToTheRim) {
    // The pointer moves from the centre to the rim in half a second, one event per frame.
    SpringMotion motion;
    run(motion, 0.5, 1.0 / 60, [&motion](double t) { motion.retarget((t + 1.0 / 60) / 0.5, tilt, blend); });
    // A curve restarted from rest at every event gets to about 0.43; the spring is far along.
    EXPECT_GT(motion.value(), 0.75);
    EXPECT_LT(motion.value(), 0.9);
    EXPECT_GT(motion.velocity(), 0);
}

TEST(SpringMotionTest, ANewTargetKeepsTheVelocity) {
    SpringMotion motion;
    motion.retarget(1, tilt, blend);
    run(motion, 0.1, 1.0 / 60, [](double) {});
    const double velocity = motion.velocity();
    ASSERT_GT(velocity, 1);
    motion.retarget(0, {0.6, 0.6}, 0);
    EXPECT_EQ(motion.velocity(), velocity);
}

TEST(SpringMotionTest, TheFrameRateDoesNotChangeTheMotion) {
    SpringMotion slow;
    SpringMotion fast;
    slow.retarget(-0.7, tilt);
    fast.retarget(-0.7, tilt);
    run(slow, 0.2, 1.0 / 30, [](double) {});
    run(fast, 0.2, 1.0 / 240, [](double) {});
    EXPECT_NEAR(slow.value(), fast.value(), 1e-9);
    EXPECT_NEAR(slow.velocity(), fast.velocity(), 1e-9);
}

TEST(SpringMotionTest, AJumpRestsAtOnce) {
    SpringMotion motion;
    motion.retarget(1, tilt);
    motion.advance(0.05);
    motion.jumpTo(0);
    EXPECT_FALSE(motion.moving());
    EXPECT_EQ(motion.value(), 0);
    EXPECT_EQ(motion.velocity(), 0);
    EXPECT_FALSE(motion.advance(0.1));
}

}  // namespace
}  // namespace sparvel
