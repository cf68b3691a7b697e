#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ItemKind.h"

namespace sparvel {

// The five colour themes, in the order the theme picker lists them.
enum class Theme { lavender, peach, mint, sky, blossom };

inline constexpr std::array<Theme, 5> allThemes = {Theme::lavender, Theme::peach, Theme::mint, Theme::sky,
                                                   Theme::blossom};

// An opaque sRGB colour stored as 0xRRGGBB; each channel n stands for n/255.
struct Rgb {
    std::uint32_t value = 0;

    constexpr int red() const { return int((value >> 16) & 0xFF); }
    constexpr int green() const { return int((value >> 8) & 0xFF); }
    constexpr int blue() const { return int(value & 0xFF); }
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The colours of one theme. `mesh` is the window background's 3 x 3 grid, row by row.
struct Palette {
    std::array<Rgb, 9> mesh;
    Rgb accent;
    Rgb accentDeep;
    Rgb ink;
    Rgb inkSoft;
    Rgb surface;
    friend constexpr bool operator==(const Palette&, const Palette&) = default;
};

// The colour pair of an item kind, the same in every theme.
struct KindTint {
    Rgb light;
    Rgb deep;
    friend constexpr bool operator==(KindTint, KindTint) = default;
};

// The display name, which is also the stored form of the choice.
std::string_view rawValue(Theme theme);
// The theme whose raw value matches exactly (case and spaces included); none otherwise.
std::optional<Theme> themeFromRawValue(std::string_view raw);
// A fresh palette of the theme.
Palette palette(Theme theme);
// The kind's (light, deep) pair; defined for all fifteen kinds.
KindTint kindTint(ItemKind kind);

}  // namespace sparvel
