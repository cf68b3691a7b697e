/*
 * Answers questions about item kinds, such as title, symbol and colours, for callers that hold a
 * kind as a QVariant. kindOf() reads such a value as a raw name or as an index into allItemKinds.
 * The other methods share one pattern: each passes answer() the value, a fallback and a lambda
 * that looks up the property for an ItemKind.
 */
#include "Kinds.h"

#include <QColor>

#include "Look.h"
#include "Theme.h"

namespace sparvel {
namespace {

// A string_view need not end in a zero byte, so the length is passed along.
QString fromView(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

Kinds::Kinds(QObject* parent) : QObject(parent) {}

std::optional<ItemKind> Kinds::kindOf(const QVariant& kind) {
    // A string is looked up only as a raw value and never tried as an index.
    if (kind.typeId() == QMetaType::QString) return itemKindFromRawValue(kind.toString().toStdString());
    bool isNumber = false;
    const int value = kind.toInt(&isNumber);
    // Checked before indexing; -1, the fallback of kind(), is refused here too.
    if (!isNumber || value < 0 || value >= int(allItemKinds.size())) return std::nullopt;
    return allItemKinds[size_t(value)];
}

int Kinds::kind(const QVariant& kind) const {
    return answer(kind, -1, [](ItemKind found) { return int(found); });
}

QString Kinds::rawValue(const QVariant& kind) const {
    // The namespace prefix is needed, as the plain name would find this member function instead.
    return answer(kind, QString(), [](ItemKind found) { return fromView(sparvel::rawValue(found)); });
}

QString Kinds::title(const QVariant& kind) const {
    return answer(kind, QString(), [](ItemKind found) { return fromView(sparvel::title(found)); });
}

QString Kinds::symbol(const QVariant& kind) const {
    return answer(kind, QString(), [](ItemKind found) { return fromView(sparvel::symbol(found)); });
}

QString Kinds::blurb(const QVariant& kind) const {
    return answer(kind, QString(), [](ItemKind found) { return fromView(sparvel::blurb(found)); });
}

QColor Kinds::light(const QVariant& kind) const {
    return answer(kind, QColor(Qt::transparent), [](ItemKind found) { return toQColor(kindTint(found).light); });
}

QColor Kinds::deep(const QVariant& kind) const {
    return answer(kind, QColor(Qt::transparent), [](ItemKind found) { return toQColor(kindTint(found).deep); });
}

bool Kinds::isEstimated(const QVariant& kind) const {
    return answer(kind, false, [](ItemKind found) { return sparvel::isEstimated(found); });
}

bool Kinds::isGrouped(const QVariant& kind) const {
    return answer(kind, false, [](ItemKind found) { return sparvel::isGrouped(found); });
}

bool Kinds::isCopyKind(const QVariant& kind) const {
    return answer(kind, false, [](ItemKind found) { return sparvel::isCopyKind(found); });
}

}  // namespace sparvel
