#pragma once
#include <array>
#include <string_view>

namespace sparvel {

// Why the scan found a file. The declaration order is the order of allCategories.
enum class Category {
    installers,
    old,
    large,
    caches,
    logs,
    builds,
    trash,
    duplicates,
    versions,
    leftovers,
    mailAttachments,
};

inline constexpr std::array<Category, 11> allCategories = {
    Category::installers, Category::old,        Category::large,    Category::caches,
    Category::logs,       Category::builds,     Category::trash,    Category::duplicates,
    Category::versions,   Category::leftovers, Category::mailAttachments,
};

// The category's label ("App caches", ...).
std::string_view label(Category category);

}  // namespace sparvel
