/*
 * Translates between QML's loosely typed values and the typed orb geometry. Each question about
 * segments first turns the list into typed segments, has the geometry lay them out as arcs, and
 * then turns the result back into maps, names, points or colours. Because all of them take this
 * one path, equal segment lists give drawing, hit testing and callouts the same arcs. Kinds cross
 * the border as raw values and byte counts as doubles.
 */
#include "OrbMath.h"

#include <algorithm>
#include <cmath>

namespace sparvel {
namespace {

// QML numbers are doubles, and casting one outside the 64-bit range is undefined, so values are
// held just under 2^63. NaN and the infinities become 0, fractions are cut (12.9 gives 12), and
// negative values stay negative.
std::int64_t toBytes(double value) {
    return std::isfinite(value) ? static_cast<std::int64_t>(std::clamp(value, -9.2e18, 9.2e18)) : 0;
}

QString rawName(ItemKind kind) {
    const std::string_view raw = rawValue(kind);
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

// Bytes and counts go out as doubles, which are exact up to 2^53.
QVariantMap arcMap(const orb::SegmentArc& arc) {
    return {{QStringLiteral("kind"), rawName(arc.kind)},
            {QStringLiteral("bytes"), double(arc.bytes)},
            {QStringLiteral("count"), double(arc.count)},
            {QStringLiteral("start"), arc.start},
            {QStringLiteral("end"), arc.end}};
}

// Names are compared as text, so an unknown kind simply matches nothing, and the first match wins.
// The arc is returned by value because callers pass a temporary vector that is gone after their
// statement.
std::optional<orb::SegmentArc> findArc(const std::vector<orb::SegmentArc>& arcs, const QString& kind) {
    for (const orb::SegmentArc& arc : arcs)
        if (rawName(arc.kind) == kind) return arc;
    return std::nullopt;
}

// The channels are clamped before encoding, since `fromRgbF` expects values from 0 to 1. Alpha is
// not a light intensity, so it is clamped but not encoded.
QColor fromLinear(const orb::LinearColour& colour) {
    return QColor::fromRgbF(float(orb::encodedFromLinear(std::clamp(colour.red, 0.0, 1.0))),
                            float(orb::encodedFromLinear(std::clamp(colour.green, 0.0, 1.0))),
                            float(orb::encodedFromLinear(std::clamp(colour.blue, 0.0, 1.0))),
                            float(std::clamp(colour.alpha, 0.0, 1.0)));
}

}  // namespace

// Keeps the order of the list and any repeated kinds. A missing `bytes` or `count` reads as 0.
std::vector<orb::Segment> OrbMath::segmentsFrom(const QVariantList& segments) {
    std::vector<orb::Segment> result;
    for (const QVariant& entry : segments) {
        const QVariantMap map = entry.toMap();
        const std::optional<ItemKind> kind = itemKindFromRawValue(map.value(QStringLiteral("kind")).toString().toStdString());
        if (!kind) continue;
        result.push_back({*kind, toBytes(map.value(QStringLiteral("bytes")).toDouble()),
                          toBytes(map.value(QStringLiteral("count")).toDouble())});
    }
    return result;
}

QVariantList OrbMath::arcs(const QVariantList& segments) const {
    QVariantList list;
    for (const orb::SegmentArc& arc : orb::segmentArcs(segmentsFrom(segments))) list.push_back(arcMap(arc));
    return list;
}

QVariantMap OrbMath::arcOf(const QVariantList& segments, const QString& kind) const {
    const std::optional<orb::SegmentArc> arc = findArc(orb::segmentArcs(segmentsFrom(segments)), kind);
    return arc ? arcMap(*arc) : QVariantMap{};
}

QString OrbMath::kindAt(const QVariantList& segments, double x, double y, double diameter) const {
    const std::optional<ItemKind> kind = orb::kindAt(orb::segmentArcs(segmentsFrom(segments)), x, y, diameter);
    return kind ? rawName(*kind) : QString();
}

QVariantList OrbMath::ringStops(const QVariantList& segments, const QColor& accent) const {
    const QRgb rgb = accent.rgb();
    // Packs the channels as 0xRRGGBB, so 255, 128, 0 becomes 0xFF8000. The accent's alpha is
    // dropped.
    const Rgb accentRgb{std::uint32_t((qRed(rgb) << 16) | (qGreen(rgb) << 8) | qBlue(rgb))};
    QVariantList stops;
    for (const orb::RingStop& stop : orb::ringStops(orb::segmentArcs(segmentsFrom(segments)), accentRgb))
        stops.push_back(QVariantMap{{QStringLiteral("position"), stop.location},
                                    {QStringLiteral("color"), fromLinear(stop.colour)}});
    return stops;
}

QString OrbMath::calloutDetail(const QVariantList& segments, const QString& kind, double total) const {
    const std::optional<orb::SegmentArc> arc = findArc(orb::segmentArcs(segmentsFrom(segments)), kind);
    // A default QLocale is built per call, so the text follows a later change of the application's
    // default locale.
    return arc ? orb::calloutDetail(*arc, toBytes(total), QLocale()) : QString();
}

QPointF OrbMath::calloutTopLeft(const QVariantList& segments, const QString& kind, double diameter, double width,
                                double height) const {
    const std::optional<orb::SegmentArc> arc = findArc(orb::segmentArcs(segmentsFrom(segments)), kind);
    // With no arc the result is (0, 0), which looks like a real corner; `arcOf` can tell the two
    // apart.
    if (!arc) return {};
    const PlanePoint corner = orb::calloutTopLeft(*arc, diameter, width, height);
    return {corner.x, corner.y};
}

QString OrbMath::accessibilitySummary(ReviewModel::Phase phase, double total, bool estimated) const {
    return orb::accessibilitySummary(phase, toBytes(total), estimated);
}

}  // namespace sparvel
