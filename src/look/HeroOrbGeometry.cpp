/*
 * Works out the geometry, colours and texts of a ring divided among item kinds. segmentArcs()
 * turns byte counts into turn fractions, and its arcs then feed the hit test, the gradient stops
 * and the callout's place and text, so these agree on where each kind lies. The functions keep no
 * state between calls. Colours are mixed in linear light, and angles are converted from turns
 * clockwise from 12 o'clock where trigonometry needs them.
 */
#include "HeroOrbGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <unicode/unum.h>

#include "ByteCount.h"

namespace sparvel::orb {
namespace {

constexpr double twoPi = 2 * std::numbers::pi;

std::int64_t saturatingSum(const std::vector<Segment>& segments) {
    std::int64_t sum = 0;
    for (const Segment& segment : segments) {
        // A sum can overflow only when both operands have the same sign, so the sign of the
        // current segment tells which limit to return.
        if (__builtin_add_overflow(sum, segment.bytes, &sum))
            return segment.bytes > 0 ? std::numeric_limits<std::int64_t>::max()
                                     : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

// Slope and curvature are zero at both ends, so a blend leaves and joins the plain colours without
// a visible line; 0.25 gives about 0.10 and 0.5 gives 0.5.
double smootherstep(double u) { return u * u * u * (u * (6 * u - 15) + 10); }

LinearColour mix(const LinearColour& from, const LinearColour& to, double s) {
    return {from.red + (to.red - from.red) * s, from.green + (to.green - from.green) * s,
            from.blue + (to.blue - from.blue) * s, from.alpha + (to.alpha - from.alpha) * s};
}

LinearColour deepColour(ItemKind kind) { return linearColour(kindTint(kind).deep); }

}  // namespace

std::vector<SegmentArc> segmentArcs(const std::vector<Segment>& segments) {
    const double sum = static_cast<double>(std::max<std::int64_t>(saturatingSum(segments), 1));
    // A lone segment gets no minimum, which is what lets one of 0 bytes end up as an empty arc.
    const double floor = segments.size() > 1 ? 0.022 : 0;
    std::vector<double> shares;
    shares.reserve(segments.size());
    double total = 0;
    for (const Segment& segment : segments) {
        // Segments of 990 and 10 bytes get shares of 0.99 and 0.022, the second raised to the
        // minimum. Divided by their total of 1.012, the arcs are about 0 to 0.978 and 0.978 to 1.
        shares.push_back(std::max(static_cast<double>(segment.bytes) / sum, floor));
        total += shares.back();
    }
    // Keeps the division below defined when a lone segment has 0 bytes and the total is 0.
    total = std::max(total, std::ldexp(1.0, -52));

    std::vector<SegmentArc> arcs;
    arcs.reserve(segments.size());
    double position = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const double end = position + shares[i] / total;
        arcs.push_back({segments[i].kind, segments[i].bytes, segments[i].count, position, end});
        position = end;
    }
    return arcs;
}

std::optional<ItemKind> kindAt(const std::vector<SegmentArc>& arcs, double x, double y, double diameter) {
    const double c = diameter / 2;
    const double rho = std::hypot(x - c, y - c);
    // For a diameter of 200 the band lies between radii 86 and 100, and the slack widens this to
    // 80 and 106.
    if (rho < c - ringWidthShare * diameter - hitSlack || rho > c + hitSlack) return std::nullopt;
    if (arcs.empty()) return std::nullopt;
    // With y pointing down, atan2 grows clockwise from 3 o'clock, and a quarter turn moves its
    // zero to 12 o'clock. Points between 9 and 12 o'clock come out negative and gain a full turn.
    double turn = (std::atan2(y - c, x - c) + std::numbers::pi / 2) / twoPi;
    if (turn < 0) turn += 1;
    for (const SegmentArc& arc : arcs)
        if (arc.start <= turn && turn < arc.end) return arc.kind;
    // Rounding can leave the last end slightly below 1, and a lone empty arc contains no turn at
    // all; both cases fall to the last arc.
    return arcs.back().kind;
}

double linearFromEncoded(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double encodedFromLinear(double channel) {
    return channel <= 0.0031308 ? channel * 12.92 : 1.055 * std::pow(channel, 1 / 2.4) - 0.055;
}

LinearColour linearColour(Rgb colour) {
    return {linearFromEncoded(colour.red() / 255.0), linearFromEncoded(colour.green() / 255.0),
            linearFromEncoded(colour.blue() / 255.0), 1};
}

std::vector<RingStop> ringStops(const std::vector<SegmentArc>& arcs, Rgb accent) {
    if (arcs.empty()) return {{0, linearColour(accent)}, {1, linearColour(accent)}};
    if (arcs.size() == 1) return {{0, deepColour(arcs[0].kind)}, {1, deepColour(arcs[0].kind)}};

    std::vector<RingStop> stops;
    stops.reserve(arcs.size() * 9 + 2);
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        const SegmentArc& arc = arcs[i];
        // The ring closes on itself, so the first arc blends from the last one.
        const SegmentArc& previous = arcs[i == 0 ? arcs.size() - 1 : i - 1];
        // Half the width of the blend. At 30 % of the shorter neighbour, the blends at an arc's
        // two ends cannot meet: lengths 0.1 and 0.04 give 0.012, and longer arcs stop at 0.015.
        const double h = std::min(0.3 * std::min(arc.end - arc.start, previous.end - previous.start), 0.015);
        const LinearColour from = deepColour(previous.kind);
        const LinearColour to = deepColour(arc.kind);
        for (int step = 0; step <= 8; ++step) {
            const double u = step / 8.0;
            double location = arc.start - h + 2 * h * u;
            // The first arc starts at 0, so the first half of its blend falls before 12 o'clock:
            // -0.015 becomes 0.985. These stops are then out of order until the sort below.
            if (location < 0) location += 1;
            stops.push_back({location, mix(from, to, smootherstep(u))});
        }
    }
    // The halfway mix is also the middle of the first arc's blend, so putting it at both 0 and 1
    // closes the gradient without a jump.
    const LinearColour seam = mix(deepColour(arcs.front().kind), deepColour(arcs.back().kind), 0.5);
    stops.push_back({0, seam});
    stops.push_back({1, seam});
    std::stable_sort(stops.begin(), stops.end(),
                     [](const RingStop& a, const RingStop& b) { return a.location < b.location; });
    return stops;
}

QString sizeText(std::int64_t bytes, bool estimated) {
    const QString size = QString::fromStdString(formatByteCount(bytes));
    return estimated ? QStringLiteral("\u2248 ") + size : size;
}

QString percentText(double share, const QLocale& locale) {
    const QByteArray localeName = locale.name().toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(UNUM_PERCENT, nullptr, 0, localeName.constData(), nullptr, &status);
    UChar text[64];
    std::int32_t length = 0;
    if (U_SUCCESS(status)) {
        unum_setAttribute(format, UNUM_MAX_FRACTION_DIGITS, 0);
        length = unum_formatDouble(format, share, text, 64, nullptr, &status);
    }
    if (format) unum_close(format);
    // ICU returns the length the text needs, which may exceed the buffer. The fallback multiplies
    // by 100 itself, as only ICU's percent style does that for the caller.
    if (U_FAILURE(status) || length <= 0 || length > 64)
        return locale.toString(share * 100, 'f', 0) + locale.percent();
    return QString(reinterpret_cast<const QChar*>(text), length);
}

QString calloutDetail(const SegmentArc& arc, std::int64_t total, const QLocale& locale) {
    QStringList parts{sizeText(arc.bytes, isEstimated(arc.kind))};
    if (arc.count >= 1)
        parts << QString::number(arc.count) + (arc.count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
    // The share comes from the bytes, not from the arc's width, so an arc widened to the minimum
    // can still read "<1%".
    const double share = static_cast<double>(arc.bytes) / static_cast<double>(std::max<std::int64_t>(total, 1));
    parts << (share >= 0.01 ? percentText(share, locale) : QStringLiteral("<1%"));
    return parts.join(QStringLiteral(" \u00B7 "));
}

PlanePoint calloutTopLeft(const SegmentArc& arc, double diameter, double w, double h) {
    // The middle of the arc, (start + end) / 2 turns, as an angle from 3 o'clock: an arc from 0 to
    // 0.5 gives 0 and points right.
    const double alpha = (arc.start + arc.end) * std::numbers::pi - std::numbers::pi / 2;
    const double c = diameter / 2;
    // Within about 45 degrees of 6 o'clock the callout is centred over the lower part of the orb,
    // 72 points below the middle for a diameter of 200, instead of beyond the ring.
    if (std::sin(alpha) > 0.7) return {c - w / 2, c + 0.36 * diameter - h / 2};
    const double reach = diameter / 2 + 26;
    // The point of the callout that faces the orb, placed 26 points beyond the rim. At angle 0 it
    // is the middle of the left edge, so the callout extends to the right.
    const PlanePoint anchorInside{w / 2 - 0.5 * w * std::cos(alpha), h / 2 - 0.5 * h * std::sin(alpha)};
    return {c + std::cos(alpha) * reach - anchorInside.x, c + std::sin(alpha) * reach - anchorInside.y};
}

QString accessibilitySummary(Phase phase, std::int64_t total, bool estimated) {
    switch (phase) {
        case Phase::idle: return QStringLiteral("Ready to scan");
        case Phase::scanning: return QStringLiteral("Scanning");
        case Phase::done: break;
    }
    return sizeText(total, estimated) + QStringLiteral(" found");
}

}  // namespace sparvel::orb
