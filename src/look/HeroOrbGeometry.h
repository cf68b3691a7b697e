#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <QLocale>
#include <QString>

#include "ArcBand.h"
#include "ItemKind.h"
#include "ReviewModel.h"
#include "Theme.h"

namespace sparvel::orb {

// One kind's share of the finished ring; each kind occurs at most once.
struct Segment {
    ItemKind kind = ItemKind::caches;
    std::int64_t bytes = 0;
    std::int64_t count = 0;
};

// A segment placed on the ring, as turn fractions (0 at 12 o'clock, clockwise).
struct SegmentArc {
    ItemKind kind = ItemKind::caches;
    std::int64_t bytes = 0;
    std::int64_t count = 0;
    double start = 0;
    double end = 0;
};

// A colour in linear-light sRGB components, each 0...1.
struct LinearColour {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};

struct RingStop {
    double location = 0;
    LinearColour colour;
};

using Phase = ReviewModel::Phase;

// Width of the ring band as a share of the diameter, and the pointer slack around it in points.
inline constexpr double ringWidthShare = 0.07;
inline constexpr double hitSlack = 6;

// The arcs in segment order, filling exactly one turn; with several segments each gets at least
// 2.2 % before normalising. A lone segment of 0 bytes gives the empty arc 0...0; no segments, no arcs.
std::vector<SegmentArc> segmentArcs(const std::vector<Segment>& segments);

// The kind of the arc under (x, y) in the orb's own d x d frame, or none off the ring or without arcs.
std::optional<ItemKind> kindAt(const std::vector<SegmentArc>& arcs, double x, double y, double diameter);

// Angular gradient stops for the finished ring, sorted by location; `accent` colours a ring without arcs.
std::vector<RingStop> ringStops(const std::vector<SegmentArc>& arcs, Rgb accent);

// sRGB transfer functions, per channel 0...1.
double linearFromEncoded(double channel);
double encodedFromLinear(double channel);
LinearColour linearColour(Rgb colour);

// "≈ " for estimated kinds, then the byte count as file sizes are shown.
QString sizeText(std::int64_t bytes, bool estimated);
// `share` (1 = 100 %) as a percentage with no fraction digits in `locale`'s own form ("17%", "17 %", "%17").
QString percentText(double share, const QLocale& locale);
// The callout's second line: size · "N item(s)" (absent for 0) · share ("<1%" under 1 %).
QString calloutDetail(const SegmentArc& arc, std::int64_t total, const QLocale& locale);

// Top-left corner of a callout of size w x h for `arc`, in the orb's frame of side `diameter`.
PlanePoint calloutTopLeft(const SegmentArc& arc, double diameter, double w, double h);

// The orb's one accessibility label.
QString accessibilitySummary(Phase phase, std::int64_t total, bool estimated);

}  // namespace sparvel::orb
