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

QVariantMap Kinds::of(const QVariant& kind) const {
    const std::optional<ItemKind> found = kindOf(kind);
    if (!found) {
        const QColor none(Qt::transparent);
        return {{QStringLiteral("kind"), -1},           {QStringLiteral("rawValue"), QString()},
                {QStringLiteral("title"), QString()},    {QStringLiteral("symbol"), QString()},
                {QStringLiteral("blurb"), QString()},    {QStringLiteral("light"), none},
                {QStringLiteral("deep"), none},          {QStringLiteral("estimated"), false},
                {QStringLiteral("grouped"), false},      {QStringLiteral("copyKind"), false}};
    }
    const ItemKind k = *found;
    const KindTint tint = kindTint(k);
    return {{QStringLiteral("kind"), int(k)},
            {QStringLiteral("rawValue"), fromView(rawValue(k))},
            {QStringLiteral("title"), fromView(title(k))},
            {QStringLiteral("symbol"), fromView(symbol(k))},
            {QStringLiteral("blurb"), fromView(blurb(k))},
            {QStringLiteral("light"), toQColor(tint.light)},
            {QStringLiteral("deep"), toQColor(tint.deep)},
            {QStringLiteral("estimated"), isEstimated(k)},
            {QStringLiteral("grouped"), isGrouped(k)},
            {QStringLiteral("copyKind"), isCopyKind(k)}};
}

}  // namespace sparvel
