/*
 * Compares theme names, palette colours and item kind tints with exact expected values. Names go
 * through the raw value and back through the lookup, while the colours are sampled from each
 * palette and from some of the kinds. Pairwise loops then check that no palette and no deep tint
 * occurs twice. The tests share no state, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include "Theme.h"

namespace sparvel {
namespace {

TEST(ThemeTest, FiveThemesInPickerOrderWithTheirDisplayNames) {
    ASSERT_EQ(allThemes.size(), 5u);
    const char* names[] = {"Lavender Haze", "Peach Sorbet", "Mint Cream", "Sky Pastel", "Blossom"};
    // Position and both directions are checked together, so a reordered list fails even while
    // names and lookup still agree.
    for (std::size_t i = 0; i < allThemes.size(); ++i) {
        EXPECT_EQ(rawValue(allThemes[i]), names[i]);
        EXPECT_EQ(themeFromRawValue(names[i]), allThemes[i]);
    }
}

TEST(ThemeTest, OnlyAnExactNameMakesATheme) {
    // The lookup neither trims spaces nor ignores case, and a partial or empty name gives nullopt,
    // not a default theme.
    for (const char* raw : {"lavender haze", " Mint Cream", "Mint Cream ", "", "lavender", "BLOSSOM"})
        EXPECT_EQ(themeFromRawValue(raw), std::nullopt) << '"' << raw << '"';
}

TEST(ThemeTest, PalettesHoldTheirOwnColours) {
    const Palette lavender = palette(Theme::lavender);
    EXPECT_EQ(lavender.accent, Rgb{0xA48BF5});
    EXPECT_EQ(lavender.accentDeep, Rgb{0x7C62E0});
    EXPECT_EQ(lavender.mesh[1], Rgb{0xEDE4FF});
    EXPECT_EQ(lavender.mesh[8], Rgb{0xF8E8FF});
    EXPECT_EQ(palette(Theme::peach).ink, Rgb{0x3D2A24});
    EXPECT_EQ(palette(Theme::mint).mesh[4], Rgb{0xF3FDF8});
    EXPECT_EQ(palette(Theme::sky).inkSoft, Rgb{0x5D6B84});
    EXPECT_EQ(palette(Theme::blossom).surface, Rgb{0xFFFAFC});
    EXPECT_EQ(palette(Theme::blossom).mesh[6], Rgb{0xFFEDEF});
}

TEST(ThemeTest, EveryThemeHasItsOwnPalette) {
    // Starting j at i + 1 compares each pair once, ten pairs for five themes, and never a palette
    // with itself.
    for (std::size_t i = 0; i < allThemes.size(); ++i)
        for (std::size_t j = i + 1; j < allThemes.size(); ++j)
            EXPECT_FALSE(palette(allThemes[i]) == palette(allThemes[j]));
}

TEST(ThemeTest, ChannelsAreReadFromTheirBits) {
    // The top byte A4 is red, the middle 8B green and the low F5 blue; three different values
    // expose swapped channels.
    const Rgb colour{0xA48BF5};
    EXPECT_EQ(colour.red(), 0xA4);
    EXPECT_EQ(colour.green(), 0x8B);
    EXPECT_EQ(colour.blue(), 0xF5);
}

TEST(ThemeTest, EveryKindHasAColourPairPhotoKindsIncluded) {
    EXPECT_EQ(kindTint(ItemKind::caches), (KindTint{Rgb{0xCDBEFF}, Rgb{0x9C82F2}}));
    EXPECT_EQ(kindTint(ItemKind::old), (KindTint{Rgb{0xFFE9AE}, Rgb{0xEDBB45}}));
    EXPECT_EQ(kindTint(ItemKind::videos), (KindTint{Rgb{0xFFC9BF}, Rgb{0xEE8574}}));
    EXPECT_EQ(kindTint(ItemKind::screenshots), (KindTint{Rgb{0xBDF0F2}, Rgb{0x52BDC7}}));
    EXPECT_EQ(kindTint(ItemKind::similar), (KindTint{Rgb{0xEACCFF}, Rgb{0xBA80EC}}));
    // No two kinds share a deep colour, so the orb's arcs can be told apart.
    for (std::size_t i = 0; i < allItemKinds.size(); ++i)
        for (std::size_t j = i + 1; j < allItemKinds.size(); ++j)
            EXPECT_NE(kindTint(allItemKinds[i]).deep, kindTint(allItemKinds[j]).deep);
}

}  // namespace
}  // namespace sparvel
