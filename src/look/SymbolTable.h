#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace sparvel {

// A system symbol name and the code point of the glyph that stands for it in the icon font. A symbol
// `inFilledCircle` is drawn as a filled circle with the glyph cut out of it.
struct SymbolGlyph {
    std::string_view name;
    char32_t codePoint;
    bool inFilledCircle = false;
};

// The Debian icon font every symbol is drawn with, and its family name.
inline constexpr std::string_view iconFontPath =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
inline constexpr std::string_view iconFontFamily = "Material Icons";
// The icon font draws each symbol inside the middle 20 of its 24 units, while the size a view names is
// the size of the symbol's ink: the font is set this much larger, so the ink fills the named size.
inline constexpr double iconInkScale = 24.0 / 20.0;

// Every symbol name the views use, with its glyph.
std::span<const SymbolGlyph> symbolTable();
// The glyph for `name`; none for a name the table lacks.
std::optional<char32_t> symbolCodePoint(std::string_view name);
// Whether `name` is drawn as a filled circle with its glyph cut out (false for a name the table lacks).
bool symbolInFilledCircle(std::string_view name);

}  // namespace sparvel
