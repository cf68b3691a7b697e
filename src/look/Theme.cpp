/*
 * Holds the colours of the themes and item kinds in constant tables and looks them up. rawValue
 * and palette index themeTable by the enumerator's value, as kindTint does with kindTints;
 * themeFromRawValue goes the other way by searching the names. Both tables therefore depend on
 * their rows standing in enumerator order.
 */
#include "Theme.h"

namespace sparvel {
namespace {

// `theme` repeats the row's position: forward lookups go by index, and only the search by name
// reads it.
struct ThemeEntry {
    Theme theme;
    std::string_view raw;
    Palette palette;
};

constexpr Palette makePalette(std::array<std::uint32_t, 9> mesh, std::uint32_t accent, std::uint32_t accentDeep,
                              std::uint32_t ink, std::uint32_t inkSoft, std::uint32_t surface) {
    Palette result{};
    for (std::size_t i = 0; i < mesh.size(); ++i) result.mesh[i] = Rgb{mesh[i]};
    result.accent = Rgb{accent};
    result.accentDeep = Rgb{accentDeep};
    result.ink = Rgb{ink};
    result.inkSoft = Rgb{inkSoft};
    result.surface = Rgb{surface};
    return result;
}

// The size is fixed: a sixth row fails to compile until it is raised, while a row too few compiles
// and leaves a last entry with an empty name.
constexpr std::array<ThemeEntry, 5> themeTable = {{
    {Theme::lavender, "Lavender Haze",
     makePalette({0xF6F1FF, 0xEDE4FF, 0xFCEBF5, 0xE9E3FF, 0xF4EEFF, 0xFFEFF4, 0xE2ECFF, 0xEDE6FF, 0xF8E8FF}, 0xA48BF5,
                 0x7C62E0, 0x2D2748, 0x6B6588, 0xFBF9FF)},
    {Theme::peach, "Peach Sorbet",
     makePalette({0xFFF4EC, 0xFFE9DC, 0xFFF0E4, 0xFFE4D6, 0xFFF6EF, 0xFFE8EC, 0xFFEFD9, 0xFFE3DA, 0xFDEBF1}, 0xF7A47E,
                 0xE57B5A, 0x3D2A24, 0x7E655B, 0xFFFBF8)},
    {Theme::mint, "Mint Cream",
     makePalette({0xEFFCF6, 0xE1F7EE, 0xEAF8FB, 0xDDF5EA, 0xF3FDF8, 0xE6F6F1, 0xE8FAEF, 0xDCF2EC, 0xEFF9F5}, 0x6CCFAE,
                 0x3EA98A, 0x1F3A33, 0x587269, 0xF9FEFC)},
    {Theme::sky, "Sky Pastel",
     makePalette({0xF0F7FF, 0xE3EFFF, 0xEEF3FF, 0xDDEBFF, 0xF4F9FF, 0xE6F4FB, 0xE9F0FF, 0xDEE9FB, 0xF2EEFF}, 0x82B3F5,
                 0x5C8FE0, 0x1F2D45, 0x5D6B84, 0xF9FBFF)},
    {Theme::blossom, "Blossom",
     makePalette({0xFFF1F6, 0xFFE5EE, 0xFDEFFA, 0xFFE1EA, 0xFFF5F8, 0xF8E8FF, 0xFFEDEF, 0xFFE2EC, 0xFFF0F3}, 0xF294B6,
                 0xDB6992, 0x40222F, 0x82606D, 0xFFFAFC)},
}};

// Indexed by ItemKind's declaration order.
constexpr std::array<KindTint, 15> kindTints = {{
    {Rgb{0xCDBEFF}, Rgb{0x9C82F2}},  // caches
    {Rgb{0xD9DEEA}, Rgb{0x8E97B0}},  // trash
    {Rgb{0xFFD3E8}, Rgb{0xE67BB0}},  // duplicates
    {Rgb{0xD4F5C8}, Rgb{0x7CC768}},  // versions
    {Rgb{0xE2D6FF}, Rgb{0x8F73E8}},  // leftovers
    {Rgb{0xBFDDFF}, Rgb{0x76A9EE}},  // logs
    {Rgb{0xFFD6BC}, Rgb{0xF29E70}},  // builds
    {Rgb{0xC6E4FF}, Rgb{0x6FA0E8}},  // simulators
    {Rgb{0xFFE0C2}, Rgb{0xE89A52}},  // mail
    {Rgb{0xC2F1DC}, Rgb{0x5FC8A0}},  // installers
    {Rgb{0xFFE9AE}, Rgb{0xEDBB45}},  // old
    {Rgb{0xFFCADB}, Rgb{0xEE84AA}},  // large
    {Rgb{0xFFC9BF}, Rgb{0xEE8574}},  // videos
    {Rgb{0xBDF0F2}, Rgb{0x52BDC7}},  // screenshots
    {Rgb{0xEACCFF}, Rgb{0xBA80EC}},  // similar
}};

// There is no range check, so `theme` must be one of the declared enumerators.
const ThemeEntry& entry(Theme theme) { return themeTable[static_cast<std::size_t>(theme)]; }

}  // namespace

// The view points at a string literal, so it stays valid for the whole run.
std::string_view rawValue(Theme theme) { return entry(theme).raw; }

std::optional<Theme> themeFromRawValue(std::string_view raw) {
    // The whole name must match, case included: "Blossom" gives Theme::blossom, "blossom" gives
    // nothing.
    for (const ThemeEntry& candidate : themeTable)
        if (candidate.raw == raw) return candidate.theme;
    return std::nullopt;
}

Palette palette(Theme theme) { return entry(theme).palette; }

// A kind inserted midway shifts every later tint unless its row goes in at the same place.
KindTint kindTint(ItemKind kind) { return kindTints[static_cast<std::size_t>(kind)]; }

}  // namespace sparvel
