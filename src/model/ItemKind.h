#pragma once
#include <array>
#include <optional>
#include <string_view>

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace sparvel {
// The kind's own namespace carries its meta-object, so QML names kinds typed. QML reads lower-case
// values only through the enum's name: `ItemKind.ItemKind.duplicates`.
namespace kinds {
Q_NAMESPACE
QML_NAMED_ELEMENT(ItemKind)

// The fifteen kinds of review item, in the order found kinds are shown.
enum class ItemKind {
    caches,
    trash,
    duplicates,
    versions,
    leftovers,
    logs,
    builds,
    simulators,
    mail,
    installers,
    old,
    large,
    videos,
    screenshots,
    similar,
};
Q_ENUM_NS(ItemKind)

}  // namespace kinds

using kinds::ItemKind;

inline constexpr std::array<ItemKind, 15> allItemKinds = {
    ItemKind::caches,     ItemKind::trash,      ItemKind::duplicates, ItemKind::versions, ItemKind::leftovers,
    ItemKind::logs,       ItemKind::builds,     ItemKind::simulators, ItemKind::mail,     ItemKind::installers,
    ItemKind::old,        ItemKind::large,      ItemKind::videos,     ItemKind::screenshots, ItemKind::similar,
};

inline constexpr std::array<ItemKind, 3> estimatedKinds = {ItemKind::videos, ItemKind::screenshots, ItemKind::similar};
inline constexpr std::array<ItemKind, 4> groupedKinds = {ItemKind::caches, ItemKind::leftovers, ItemKind::duplicates,
                                                         ItemKind::versions};
inline constexpr std::array<ItemKind, 2> copyKinds = {ItemKind::duplicates, ItemKind::versions};
inline constexpr std::array<ItemKind, 10> clutterKinds = {
    ItemKind::caches,     ItemKind::trash,     ItemKind::logs, ItemKind::builds,     ItemKind::simulators,
    ItemKind::installers, ItemKind::leftovers, ItemKind::mail, ItemKind::duplicates, ItemKind::versions,
};
inline constexpr std::array<ItemKind, 8> standardKinds = {
    ItemKind::caches,     ItemKind::trash,      ItemKind::logs, ItemKind::builds,
    ItemKind::simulators, ItemKind::installers, ItemKind::old,  ItemKind::large,
};
inline constexpr std::array<ItemKind, 4> deepScanKinds = {ItemKind::duplicates, ItemKind::versions,
                                                          ItemKind::leftovers, ItemKind::mail};

std::string_view rawValue(ItemKind kind);                    // the case name
std::optional<ItemKind> itemKindFromRawValue(std::string_view raw);
std::string_view title(ItemKind kind);
std::string_view symbol(ItemKind kind);                      // system symbol name
std::string_view blurb(ItemKind kind);
bool isEstimated(ItemKind kind);
bool isGrouped(ItemKind kind);
bool isCopyKind(ItemKind kind);  // duplicates and versions: groups of copies of one file

}  // namespace sparvel
