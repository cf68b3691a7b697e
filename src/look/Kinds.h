#pragma once
#include <QObject>
#include <QVariant>
#include <QColor>
#include <QString>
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

    // Each question takes a kind as an `ItemKind` value or as its raw value ("caches"), the form the
    // model's lists and maps carry. Anything else is no kind: empty texts, transparent colours, false.
    // The typed value, -1 for no kind.
    Q_INVOKABLE int kind(const QVariant& kind) const;
    Q_INVOKABLE QString rawValue(const QVariant& kind) const;
    Q_INVOKABLE QString title(const QVariant& kind) const;
    // A name of the system symbol set (`Look.glyph` draws it).
    Q_INVOKABLE QString symbol(const QVariant& kind) const;
    // The sentence under the kind's title.
    Q_INVOKABLE QString blurb(const QVariant& kind) const;
    // The kind's colour pair, the same in every theme.
    Q_INVOKABLE QColor light(const QVariant& kind) const;
    Q_INVOKABLE QColor deep(const QVariant& kind) const;
    // Sizes shown with "≈ ".
    Q_INVOKABLE bool isEstimated(const QVariant& kind) const;
    // Listed as groups.
    Q_INVOKABLE bool isGrouped(const QVariant& kind) const;
    // Duplicates and versions: sets of copies of one file.
    Q_INVOKABLE bool isCopyKind(const QVariant& kind) const;

    // The kind a QML value names.
    static std::optional<ItemKind> kindOf(const QVariant& kind);

private:
    // `of(kind)` for a value that names a kind; `unknown` for any other.
    template <typename Answer, typename Of>
    static Answer answer(const QVariant& kind, Answer unknown, Of of) {
        const std::optional<ItemKind> found = kindOf(kind);
        return found ? Answer(of(*found)) : unknown;
    }
};

}  // namespace sparvel
