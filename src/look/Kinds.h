#pragma once
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "ItemKind.h"

namespace sparvel {

// Everything a view asks about a kind, in one place: its texts and symbol (the model's table), its
// colour pair (the look's) and how its list is shown. Views compare no kind names; they ask here.
class Kinds : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Kinds(QObject* parent = nullptr);

    // The facts of a kind, given as an `ItemKind` value or as its raw value ("caches"), the form the
    // model's lists and maps carry: `kind` (the typed value), `rawValue`, `title`, `symbol`, `blurb`,
    // `light` and `deep` (its colour pair), `estimated`, `grouped` and `copyKind` (duplicates and
    // versions: sets of copies). Anything else gives empty texts, transparent colours, false answers and
    // a `kind` of -1.
    Q_INVOKABLE QVariantMap of(const QVariant& kind) const;

    // The kind a QML value names, as `of` reads it.
    static std::optional<ItemKind> kindOf(const QVariant& kind);
};

}  // namespace sparvel
