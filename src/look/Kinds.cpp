#include "Kinds.h"

#include <QColor>

#include "Look.h"
#include "Theme.h"

namespace sparvel {
namespace {

QString fromView(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

Kinds::Kinds(QObject* parent) : QObject(parent) {}

std::optional<ItemKind> Kinds::kindOf(const QVariant& kind) {
    if (kind.typeId() == QMetaType::QString) return itemKindFromRawValue(kind.toString().toStdString());
    bool isNumber = false;
    const int value = kind.toInt(&isNumber);
    if (!isNumber || value < 0 || value >= int(allItemKinds.size())) return std::nullopt;
    return allItemKinds[size_t(value)];
}

int Kinds::kind(const QVariant& kind) const {
    const std::optional<ItemKind> found = kindOf(kind);
    return found ? int(*found) : -1;
}

QString Kinds::rawValue(const QVariant& kind) const {
    const std::optional<ItemKind> found = kindOf(kind);
    return found ? fromView(sparvel::rawValue(*found)) : QString();
}

QString Kinds::title(const QVariant& kind) const {
    const std::optional<ItemKind> found = kindOf(kind);
    return found ? fromView(sparvel::title(*found)) : QString();
}

QString Kinds::symbol(const QVariant& kind) const {
    const std::optional<ItemKind> found = kindOf(kind);
    return found ? fromView(sparvel::symbol(*found)) : QString();
}

QString Kinds::blurb(const QVariant& kind) const {
    const std::optional<ItemKind> found = kindOf(kind);
    return found ? fromView(sparvel::blurb(*found)) : QString();
}

QColor Kinds::light(const QVariant& kind) const {
    const std::optional<ItemKind> found = kindOf(kind);
    return found ? toQColor(kindTint(*found).light) : QColor(Qt::transparent);
}

QColor Kinds::deep(const QVariant& kind) const {
    const std::optional<ItemKind> found = kindOf(kind);
    return found ? toQColor(kindTint(*found).deep) : QColor(Qt::transparent);
}

bool Kinds::isEstimated(const QVariant& kind) const {
    const std::optional<ItemKind> found = kindOf(kind);
    return found && sparvel::isEstimated(*found);
}

bool Kinds::isGrouped(const QVariant& kind) const {
    const std::optional<ItemKind> found = kindOf(kind);
    return found && sparvel::isGrouped(*found);
}

bool Kinds::isCopyKind(const QVariant& kind) const {
    const std::optional<ItemKind> found = kindOf(kind);
    return found && sparvel::isCopyKind(*found);
}

}  // namespace sparvel
