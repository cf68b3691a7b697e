#pragma once
#include <QColor>
#include <QObject>
#include <QPointF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "HeroOrbGeometry.h"

namespace sparvel {

// The hero orb's maths for QML. Segments come as a list of {kind: "caches", bytes, count}; kinds are
// raw values; segments with an unknown kind are left out. Nothing is cached: every call recomputes.
class OrbMath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit OrbMath(QObject* parent = nullptr) : QObject(parent) {}

    static std::vector<orb::Segment> segmentsFrom(const QVariantList& segments);

    // [{kind, bytes, count, start, end}] in ring order.
    Q_INVOKABLE QVariantList arcs(const QVariantList& segments) const;
    // The kind's arc as {kind, bytes, count, start, end}, or an empty map when the kind has no arc.
    Q_INVOKABLE QVariantMap arcOf(const QVariantList& segments, const QString& kind) const;
    // The kind under (x, y) of a `diameter` x `diameter` orb, or "" for none.
    Q_INVOKABLE QString kindAt(const QVariantList& segments, double x, double y, double diameter) const;
    // Stops [{position, color}] of the finished ring's angular gradient, as sRGB colours.
    Q_INVOKABLE QVariantList ringStops(const QVariantList& segments, const QColor& accent) const;
    Q_INVOKABLE QString calloutDetail(const QVariantList& segments, const QString& kind, double total) const;
    Q_INVOKABLE QPointF calloutTopLeft(const QVariantList& segments, const QString& kind, double diameter,
                                       double width, double height) const;
    Q_INVOKABLE QString accessibilitySummary(sparvel::ReviewModel::Phase phase, double total, bool estimated) const;
    Q_INVOKABLE double ringWidthShare() const { return orb::ringWidthShare; }
};

}  // namespace sparvel
