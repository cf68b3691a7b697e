/*
 * Checks the arithmetic behind the orb: byte counts become arcs in fractions of a turn, and those
 * arcs then drive hit testing, the ring's colour stops and the callout's text and place. Most
 * tests build their arcs with segmentArcs and pass them on, so a change to its floor or
 * normalising shows up in the later groups too. Turn fractions start at 12 o'clock and grow
 * clockwise, and colours are compared in linear light.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "HeroOrbGeometry.h"

namespace sparvel::orb {
namespace {

// The orb's diameter. The ring's outer radius is 130 and its band is 0.07 * 260 = 18.2 thick, so
// its inner radius is 111.8.
constexpr double d = 260;

// The point at radius rho and turn fraction f about the orb's centre.
PlanePoint at(double rho, double turn) {
    // Subtracting a quarter turn puts fraction 0 at 12 o'clock; y grows downwards, so larger
    // fractions run clockwise.
    const double angle = turn * 2 * std::numbers::pi - std::numbers::pi / 2;
    return {d / 2 + rho * std::cos(angle), d / 2 + rho * std::sin(angle)};
}

std::optional<ItemKind> kindAtPoint(const std::vector<SegmentArc>& arcs, PlanePoint p) { return kindAt(arcs, p.x, p.y, d); }

TEST(SegmentArcsTest, ALoneSegmentFillsTheRingWithoutAFloor) {
    // A segment is given as kind, bytes and item count. A lone one takes the whole turn, but with
    // 0 bytes its arc stays empty, since the minimum share is not applied to it.
    const auto arcs = segmentArcs({{ItemKind::logs, 5, 2}});
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].start, 0);
    EXPECT_EQ(arcs[0].end, 1);
    const auto empty = segmentArcs({{ItemKind::logs, 0, 0}});
    EXPECT_EQ(empty[0].start, 0);
    EXPECT_EQ(empty[0].end, 0);
    EXPECT_TRUE(segmentArcs({}).empty());
}

TEST(SegmentArcsTest, SmallKindsKeepTheFloorBeforeNormalising) {
    const auto arcs = segmentArcs({{ItemKind::caches, 999'999, 3}, {ItemKind::trash, 1, 1}});
    ASSERT_EQ(arcs.size(), 2u);
    // The trash's share of 0.000001 is raised to the floor of 0.022. The shares then add up to
    // 0.999999 + 0.022 = 1.021999, and dividing by that makes them fill one turn again, which
    // leaves the small arc slightly under the floor.
    EXPECT_NEAR(arcs[1].end - arcs[1].start, 0.022 / 1.021999, 1e-12);
    EXPECT_NEAR(arcs[1].end - arcs[1].start, 0.0215, 0.0001);
    EXPECT_DOUBLE_EQ(arcs[0].end, arcs[1].start);
    EXPECT_NEAR(arcs[1].end, 1, 1e-12);
}

TEST(SegmentArcsTest, ArcsFollowTheSegmentsAndFillOneTurn) {
    const auto arcs = segmentArcs({{ItemKind::caches, 300, 1}, {ItemKind::logs, 0, 0}, {ItemKind::large, 100, 1},
                                   {ItemKind::mail, 0, 0}});
    ASSERT_EQ(arcs.size(), 4u);
    EXPECT_EQ(arcs[0].kind, ItemKind::caches);
    EXPECT_EQ(arcs[3].kind, ItemKind::mail);
    // The shares before normalising: 300 / 400, the floor for the empty logs, 100 / 400 and the
    // floor for the empty mail. They add up to 1.044, so the first arc ends near 0.718. Empty
    // kinds keep their place in the order.
    const double total = 0.75 + 0.022 + 0.25 + 0.022;
    EXPECT_NEAR(arcs[0].end, 0.75 / total, 1e-12);
    EXPECT_NEAR(arcs[1].end - arcs[1].start, arcs[3].end - arcs[3].start, 1e-12);
    EXPECT_NEAR(arcs.back().end, 1, 1e-12);
    // Kinds of 0 bytes share the ring equally.
    const auto zeros = segmentArcs({{ItemKind::caches, 0, 0}, {ItemKind::logs, 0, 0}, {ItemKind::old, 0, 0}});
    for (const SegmentArc& arc : zeros) EXPECT_NEAR(arc.end - arc.start, 1.0 / 3, 1e-12);
}

TEST(KindAtTest, TheRingBandHitsWithSixPointsOfSlack) {
    // Two equal kinds split the ring in halves: caches cover the right side and logs the left, so
    // 0.25 and 0.75 are the middles of the two arcs.
    const auto arcs = segmentArcs({{ItemKind::caches, 1, 1}, {ItemKind::logs, 1, 1}});
    EXPECT_EQ(kindAtPoint(arcs, at(d / 2 + 5, 0.25)), ItemKind::caches);
    EXPECT_EQ(kindAtPoint(arcs, at(d / 2 + 7, 0.25)), std::nullopt);
    // On the inside the band ends at radius 111.8: 5 points further in is still a hit, 7 points is
    // a miss.
    EXPECT_EQ(kindAtPoint(arcs, at(d / 2 - 0.07 * d - 5, 0.75)), ItemKind::logs);
    EXPECT_EQ(kindAtPoint(arcs, at(d / 2 - 0.07 * d - 7, 0.75)), std::nullopt);
    EXPECT_EQ(kindAtPoint(arcs, {d / 2, d / 2}), std::nullopt);  // the core
    EXPECT_EQ(kindAtPoint({}, at(d / 2 - 5, 0.25)), std::nullopt);
}

TEST(KindAtTest, TwelveOClockIsTheFirstArcAndTheEndOfTheTurnTheLast) {
    const auto arcs = segmentArcs({{ItemKind::caches, 1, 1}, {ItemKind::logs, 1, 1}, {ItemKind::old, 1, 1}});
    // Straight above the centre the turn fraction is exactly 0, which must belong to the first arc
    // and not to the end of the last.
    EXPECT_EQ(kindAtPoint(arcs, {d / 2, 4}), ItemKind::caches);
    EXPECT_EQ(kindAtPoint(arcs, at(d / 2 - 4, 0.5)), ItemKind::logs);
    // A turn fraction just before the full turn, and one beyond the last arc's end.
    EXPECT_EQ(kindAtPoint(arcs, {d / 2 - 1e-9, 4}), ItemKind::old);
    auto shortened = arcs;
    // This leaves 0.9 to 1 uncovered, as rounding could on a tiny scale. A point in that gap falls
    // to the last arc instead of hitting nothing.
    shortened.back().end = 0.9;
    EXPECT_EQ(kindAtPoint(shortened, at(d / 2 - 4, 0.95)), ItemKind::old);
    // A lone empty arc (0 to 0) is still hit everywhere on the ring.
    EXPECT_EQ(kindAtPoint(segmentArcs({{ItemKind::trash, 0, 0}}), at(d / 2 - 4, 0.3)), ItemKind::trash);
}

TEST(RingStopsTest, WithoutArcsOrWithOneTheRingIsOneColour) {
    // The accent colours the ring when there are no arcs; a lone arc brings its own kind's tint,
    // as the differing blue channel below shows.
    const Rgb accent{0xA48BF5};
    const auto none = ringStops({}, accent);
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[0].location, 0);
    EXPECT_EQ(none[1].location, 1);
    EXPECT_DOUBLE_EQ(none[1].colour.red, linearFromEncoded(0xA4 / 255.0));
    const auto one = ringStops(segmentArcs({{ItemKind::logs, 3, 1}}), accent);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_DOUBLE_EQ(one[0].colour.blue, linearFromEncoded(0xEE / 255.0));
}

TEST(RingStopsTest, BoundariesBlendInLinearLightOverAtMostThreePercentOfATurn) {
    const auto arcs = segmentArcs({{ItemKind::caches, 500, 1}, {ItemKind::logs, 480, 1}, {ItemKind::old, 20, 1}});
    const auto stops = ringStops(arcs, Rgb{0});
    // Three arcs meet at three boundaries, the seam at 12 o'clock included; nine stops for each
    // and two more make 29.
    ASSERT_EQ(stops.size(), 3u * 9 + 2);
    for (std::size_t i = 1; i < stops.size(); ++i) EXPECT_LE(stops[i - 1].location, stops[i].location);
    EXPECT_EQ(stops.front().location, 0);
    EXPECT_EQ(stops.back().location, 1);

    const LinearColour caches = linearColour(kindTint(ItemKind::caches).deep);
    const LinearColour logs = linearColour(kindTint(ItemKind::logs).deep);
    // The middle of the caches/logs blend sits on the boundary with the linear-light average colour.
    const auto middle = std::find_if(stops.begin(), stops.end(),
                                     [&](const RingStop& s) { return std::abs(s.location - arcs[1].start) < 1e-12; });
    ASSERT_NE(middle, stops.end());
    EXPECT_NEAR(middle->colour.red, (caches.red + logs.red) / 2, 1e-12);
    // That blend spans 0.015 on each side; the one beside the small arc only 30 % of its length.
    const double small = arcs[2].end - arcs[2].start;
    // The small arc is 0.022 / 1.002 of a turn, about 0.02196, and 30 % of that is about 0.0066.
    // Nine stops must fit within that distance of the boundary, which a blend reaching the full
    // 0.015 would not manage.
    int nearSmallStart = 0;
    for (const RingStop& stop : stops)
        if (std::abs(stop.location - arcs[2].start) <= 0.3 * small + 1e-12) ++nearSmallStart;
    EXPECT_GE(nearSmallStart, 9);
    // The seam at 12 o'clock: the average of the first and last arcs' colours.
    const LinearColour old = linearColour(kindTint(ItemKind::old).deep);
    EXPECT_NEAR(stops.front().colour.green, (caches.green + old.green) / 2, 1e-12);
}

TEST(RingStopsTest, TransferFunctionsRoundTrip) {
    // 0.04045 is where the sRGB curve changes from its straight part to its power part, so the
    // values cover both sides and the joint itself.
    for (double channel : {0.0, 0.02, 0.04045, 0.2, 0.5, 0.9, 1.0})
        EXPECT_NEAR(encodedFromLinear(linearFromEncoded(channel)), channel, 1e-7);
    EXPECT_NEAR(linearFromEncoded(0.5), 0.214, 0.001);
}

TEST(CalloutTest, DetailLineReadsSizeItemsAndShare) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        ItemKind kind;
        std::int64_t bytes;
        std::int64_t count;
        std::int64_t total;
        const char* expected;
    };
    const Case cases[] = {
        {ItemKind::trash, 1, 1, 1'000'000, "1 byte \u00B7 1 item \u00B7 <1%"},
        {ItemKind::caches, 999'999, 0, 1'000'000, "1 MB \u00B7 100%"},
        {ItemKind::logs, 1'500'000, 1234, 3'000'000, "1.5 MB \u00B7 1234 items \u00B7 50%"},
        {ItemKind::large, 3'000'000, 2, 3'000'000, "3 MB \u00B7 2 items \u00B7 100%"},
        {ItemKind::videos, 10'000'000, 3, 1'000'000'000, "\u2248 10 MB \u00B7 3 items \u00B7 1%"},
        {ItemKind::old, 0, 0, 0, "Zero KB \u00B7 <1%"},
        {ItemKind::old, 5, 1, 0, "5 bytes \u00B7 1 item \u00B7 500%"},
    };
    for (const Case& c : cases) {
        const SegmentArc arc{c.kind, c.bytes, c.count, 0, 1};
        EXPECT_EQ(calloutDetail(arc, c.total, english).toStdString(), c.expected);
    }
}

TEST(CalloutTest, TheShareIsWrittenAsTheLocaleWritesPercentages) {
    const SegmentArc arc{ItemKind::logs, 170, 2, 0, 1};
    EXPECT_EQ(calloutDetail(arc, 1000, QLocale(QLocale::French, QLocale::France)),
              QStringLiteral("170 bytes \u00B7 2 items \u00B7 17\u00A0%"));
    // Turkish writes the sign before the number, so the sign cannot simply be appended.
    EXPECT_EQ(percentText(0.17, QLocale(QLocale::Turkish, QLocale::Turkey)), QStringLiteral("%17"));
    EXPECT_EQ(percentText(0.17, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("17\u00A0%"));
    EXPECT_EQ(percentText(0.995, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("100%"));
}

TEST(CalloutTest, SitsBesideItsArcOrCentredBelowTheCore) {
    // A single arc's middle is at 6 o'clock: centred, 0.36 d below the orb's centre.
    const PlanePoint below = calloutTopLeft({ItemKind::caches, 1, 1, 0, 1}, d, 120, 40);
    // The callout is 120 by 40 and centred on (130, 223.6), which puts its top left corner at (70,
    // 203.6).
    EXPECT_NEAR(below.x, d / 2 - 60, 1e-9);
    EXPECT_NEAR(below.y, d / 2 + 0.36 * d - 20, 1e-9);
    // An arc centred at 3 o'clock: the callout's left edge centre sits 26 points outside the ring.
    const PlanePoint right = calloutTopLeft({ItemKind::caches, 1, 1, 0.2, 0.3}, d, 120, 40);
    EXPECT_NEAR(right.x, d + 26, 1e-9);
    EXPECT_NEAR(right.y, d / 2 - 20, 1e-9);
    // At 12 o'clock: the bottom edge centre sits 26 points above the ring.
    const PlanePoint top = calloutTopLeft({ItemKind::caches, 1, 1, 0.95, 1.05}, d, 120, 40);
    // The arc runs past the full turn to 1.05 so that its middle, 1.0, is 12 o'clock. The
    // callout's top is then at -66, outside the orb's own square.
    EXPECT_NEAR(top.x, d / 2 - 60, 1e-9);
    EXPECT_NEAR(top.y + 40, -26, 1e-9);
}

TEST(AccessibilityTest, OneLabelPerPhase) {
    // The byte count and the estimate flag are passed in while idle and scanning too, but they
    // change the label only once the phase is done.
    EXPECT_EQ(accessibilitySummary(Phase::idle, 5, false).toStdString(), "Ready to scan");
    EXPECT_EQ(accessibilitySummary(Phase::scanning, 5, true).toStdString(), "Scanning");
    EXPECT_EQ(accessibilitySummary(Phase::done, 1'234'567'890, false).toStdString(), "1.23 GB found");
    EXPECT_EQ(accessibilitySummary(Phase::done, 3'000'000, true).toStdString(), "\u2248 3 MB found");
}

}  // namespace
}  // namespace sparvel::orb
