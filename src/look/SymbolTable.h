#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace sparvel {

// A system symbol name and the code point of the glyph that stands for it in the icon font.
struct SymbolGlyph {
    std::string_view name;
    char32_t codePoint;
};

// The Debian icon font every symbol is drawn with, and its family name.
inline constexpr std::string_view iconFontPath =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
inline constexpr std::string_view iconFontFamily = "Material Icons";

// Every symbol name the views use, with its glyph.
std::span<const SymbolGlyph> symbolTable();
// The glyph for `name`; none for a name the table lacks.
std::optional<char32_t> symbolCodePoint(std::string_view name);

}  // namespace sparvel
