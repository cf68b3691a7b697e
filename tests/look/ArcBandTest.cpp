/*
 * Checks the outline arcBandOutline builds for a ring segment with rounded ends: a band polygon, a
 * full ring given by two radii, or nothing. The polygon runs along the outer edge from start to
 * end, round the end cap, back along the inner edge and round the start cap, so the tests reach a
 * spot by its index. Expected radii follow from the rectangle: 260 across gives 130 outside, and a
 * width of 18.2 gives 111.8 inside and 120.9 on the centre line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "ArcBand.h"

namespace sparvel {
namespace {

double radiusOf(const PlanePoint& point, const PlanePoint& centre) {
    return std::hypot(point.x - centre.x, point.y - centre.y);
}

// Turn fraction of a point about the centre: 0 at 12 o'clock, clockwise.
double turnOf(const PlanePoint& point, const PlanePoint& centre) {
    // atan2 counts from 3 o'clock and, with y pointing down, clockwise; the added quarter turn
    // moves zero to 12 o'clock. The result lies between -0.25 and 0.75, so a negative value gains
    // a whole turn.
    double turn = (std::atan2(point.y - centre.y, point.x - centre.x) + std::numbers::pi / 2) / (2 * std::numbers::pi);
    return turn < 0 ? turn + 1 : turn;
}

TEST(ArcBandTest, ScanningArcHas172StepsAndCapsOfHalfTheWidth) {
    const ArcBandOutline outline = arcBandOutline({0, 0.72, 18.2, 3}, 0, 0, 260, 260);
    ASSERT_EQ(outline.shape, ArcBandOutline::Shape::band);
    EXPECT_EQ(outline.steps, 172);
    EXPECT_NEAR(outline.capReach, 9.1, 1e-9);
    // 172 steps make 173 points per edge, and a cap adds 31 between the edges: 2 * 173 + 2 * 31 =
    // 408. The outer edge thus ends at index 172 and the inner one starts at 172 + 32.
    ASSERT_EQ(outline.points.size(), 2u * 172 + 64);

    const PlanePoint centre{130, 130};
    // The outer edge starts at 12 o'clock on the outer radius and ends at 0.72 of a turn.
    EXPECT_NEAR(outline.points.front().x, 130, 1e-9);
    EXPECT_NEAR(outline.points.front().y, 0, 1e-9);
    EXPECT_NEAR(turnOf(outline.points[172], centre), 0.72, 1e-9);
    // The end cap's middle point lies on the centre line, 9.1 points along the band beyond the end.
    const PlanePoint capTip = outline.points[172 + 16];
    EXPECT_NEAR(radiusOf(capTip, centre), 120.9, 1e-9);
    EXPECT_NEAR((turnOf(capTip, centre) - 0.72) * 2 * std::numbers::pi * 120.9, 9.1, 1e-9);
    // The inner edge runs on radius 111.8; the start cap bulges back before 12 o'clock.
    EXPECT_NEAR(radiusOf(outline.points[172 + 32], centre), 111.8, 1e-9);
    const PlanePoint startTip = outline.points[2 * 172 + 33 + 15];
    EXPECT_NEAR(radiusOf(startTip, centre), 120.9, 1e-9);
    EXPECT_NEAR((1 - turnOf(startTip, centre)) * 2 * std::numbers::pi * 120.9, 9.1, 1e-9);
}

TEST(ArcBandTest, NearlyFullSweepsAreTwoCircles) {
    // 0.9999 already counts as a full turn, while 0.9998, tested further down, is still a band.
    for (double end : {1.0, 0.9999, 1.5}) {
        const ArcBandOutline outline = arcBandOutline({0, end, 18.2, 3}, 0, 0, 260, 260);
        ASSERT_EQ(outline.shape, ArcBandOutline::Shape::fullRing) << end;
        EXPECT_NEAR(outline.outerRadius, 130, 1e-9);
        EXPECT_NEAR(outline.innerRadius, 111.8, 1e-9);
        EXPECT_TRUE(outline.points.empty());
    }
}

TEST(ArcBandTest, NothingIsDrawnForTinyOrBackwardSweepsOrNoInnerRadius) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The last entry sweeps a whole turn, yet a width of 130 leaves an inner radius of 0, so it
    // must come out empty and not as a full ring.
    const ArcBandShape empties[] = {
        {0, 0.0001, 18.2, 3}, {0.5, 0.5, 18.2, 3}, {0.6, 0.2, 18.2, 3}, {0, nan, 18.2, 3},
        {nan, 0.5, 18.2, 3},  {0, 0.5, 130, 3},    {0, 0.5, 200, 3},    {0, 1, 130, 3},
    };
    for (const ArcBandShape& shape : empties)
        EXPECT_EQ(arcBandOutline(shape, 0, 0, 260, 260).shape, ArcBandOutline::Shape::empty)
            << shape.start << " to " << shape.end << " width " << shape.width;
}

TEST(ArcBandTest, SmallArcsKeepEightStepsPerEdge) {
    const ArcBandOutline outline = arcBandOutline({0.1, 0.12, 18.2, 3}, 0, 0, 260, 260);
    EXPECT_EQ(outline.steps, 8);
    EXPECT_EQ(outline.points.size(), 2u * 8 + 64);
}

TEST(ArcBandTest, CapsOfANearlyFullRingJustCloseTheGap) {
    const ArcBandOutline outline = arcBandOutline({0, 0.9998, 18.2, 3}, 0, 0, 260, 260);
    ASSERT_EQ(outline.shape, ArcBandOutline::Shape::band);
    EXPECT_EQ(outline.steps, 239);
    // The gap is 0.0002 of a turn, about 0.152 long on the centre line. Each cap gets half of it
    // instead of 9.1, so the two meet without overlapping.
    EXPECT_NEAR(outline.capReach, 0.0002 * std::numbers::pi * 120.9, 1e-9);
    EXPECT_NEAR(outline.capReach, 0.076, 0.001);
}

TEST(ArcBandTest, AWideRectangleSizesTheBandByItsHeightAndCentresIt) {
    const ArcBandOutline outline = arcBandOutline({0, 0.25, 10, 3}, 20, 10, 400, 100);
    EXPECT_NEAR(outline.centre.x, 220, 1e-9);
    EXPECT_NEAR(outline.centre.y, 60, 1e-9);
    EXPECT_NEAR(outline.outerRadius, 50, 1e-9);
    EXPECT_NEAR(outline.points.front().x, 220, 1e-9);
    EXPECT_NEAR(outline.points.front().y, 10, 1e-9);
}

TEST(ArcBandTest, TheExponentShapesTheCaps) {
    // At u = 0.5 the cap reaches (1 - 0.5^n)^(1/n) of its length: a half-ellipse for 2, squarer for 3.
    const PlanePoint centre{130, 130};
    for (const auto& [exponent, share] : {std::pair{2.0, std::sqrt(0.75)}, std::pair{3.0, std::cbrt(0.875)}}) {
        const ArcBandOutline outline = arcBandOutline({0, 0.5, 20, exponent}, 0, 0, 260, 260);
        // j = 8: u = 0.5, r = mid + 0.5 hw.
        const PlanePoint point = outline.points[outline.steps + 8];
        // The cap's reach is measured along the point's own radius, 125, not along the centre line
        // at 120.
        const double r = 120 + 0.5 * 10;
        EXPECT_NEAR(radiusOf(point, centre), r, 1e-9);
        EXPECT_NEAR((turnOf(point, centre) - 0.5) * 2 * std::numbers::pi * r, share * outline.capReach, 1e-9);
    }
}

}  // namespace
}  // namespace sparvel
