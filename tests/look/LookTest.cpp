// The glue that QML reads: icon glyphs, the theme setting, the accessibility settings and springs.
#include <gtest/gtest.h>

#include <cmath>

#include <QGuiApplication>
#include <QRawFont>
#include <QSignalSpy>

#include "AccessibilitySettings.h"
#include "ItemKind.h"
#include "Look.h"
#include "Spring.h"
#include "SymbolTable.h"

namespace sparvel {
namespace {

// Every symbol name the screens, sheets and components draw.
constexpr std::string_view symbolsInUse[] = {
    "checkmark", "sparkle", "sparkles", "magnifyingglass", "sparkle.magnifyingglass", "magnifyingglass.circle.fill",
    "slider.horizontal.3", "checklist", "checkmark.seal.fill", "checkmark.seal", "checkmark.circle", "xmark.circle",
    "xmark.circle.fill", "folder", "trash", "lock.fill", "lock.shield", "chevron.right", "rectangle.split.3x1",
    "info.circle", "doc.richtext", "eye", "exclamationmark.triangle.fill", "circle.fill", "house", "stop.fill",
    "bolt.fill", "scope",
};

TEST(SymbolTableTest, EverySymbolInUseHasAGlyphInTheIconFont) {
    const QRawFont font(QString::fromUtf8(iconFontPath.data(), qsizetype(iconFontPath.size())), 24);
    ASSERT_TRUE(font.isValid()) << "the icon font is missing: " << iconFontPath;
    std::vector<std::string_view> names(std::begin(symbolsInUse), std::end(symbolsInUse));
    for (ItemKind kind : allItemKinds) names.push_back(symbol(kind));
    for (std::string_view name : names) {
        const std::optional<char32_t> codePoint = symbolCodePoint(name);
        ASSERT_TRUE(codePoint.has_value()) << "no glyph for " << name;
        EXPECT_TRUE(font.supportsCharacter(uint(*codePoint))) << name << " maps to a code point the font lacks";
    }
    for (const SymbolGlyph& entry : symbolTable())
        EXPECT_TRUE(font.supportsCharacter(uint(entry.codePoint))) << entry.name;
    EXPECT_EQ(symbolCodePoint("no.such.symbol"), std::nullopt);
}

TEST(SymbolTableTest, QmlGetsTheGlyphAsText) {
    Look* look = Look::instance();
    EXPECT_EQ(look->glyph(QStringLiteral("trash.fill")), QString(QChar(0xE872)));
    EXPECT_EQ(look->glyph(QStringLiteral("no.such.symbol")), QString());
    EXPECT_EQ(look->kindSymbol(QStringLiteral("mail")), QStringLiteral("paperclip"));
    EXPECT_EQ(look->iconFontFamily(), QStringLiteral("Material Icons"));
}

TEST(LookTest, UnknownThemeNamesFallBackToLavender) {
    Look* look = Look::instance();
    look->setTheme(QStringLiteral("Mint Cream"));
    EXPECT_EQ(look->theme(), QStringLiteral("Mint Cream"));
    EXPECT_EQ(look->palette()->accent(), QColor(0x6C, 0xCF, 0xAE));
    QSignalSpy paletteChanges(look->palette(), &LookPalette::changed);
    look->setTheme(QStringLiteral(" Mint Cream"));
    EXPECT_EQ(look->theme(), QStringLiteral("Lavender Haze"));
    EXPECT_EQ(look->palette()->surface(), QColor(0xFB, 0xF9, 0xFF));
    EXPECT_EQ(look->palette()->mesh().size(), 9);
    EXPECT_EQ(paletteChanges.count(), 1);
    look->setTheme(QString());
    EXPECT_EQ(paletteChanges.count(), 1);  // already lavender: nothing to announce
}

TEST(LookTest, KindColoursAndTexts) {
    Look* look = Look::instance();
    EXPECT_EQ(look->kindDeep(QStringLiteral("similar")), QColor(0xBA, 0x80, 0xEC));
    EXPECT_EQ(look->kindLight(QStringLiteral("caches")), QColor(0xCD, 0xBE, 0xFF));
    EXPECT_EQ(look->kindDeep(QStringLiteral("Caches")).alpha(), 0);
    EXPECT_EQ(look->kindTitle(QStringLiteral("installers")), QStringLiteral("Installers & Archives"));
    EXPECT_TRUE(look->kindIsEstimated(QStringLiteral("screenshots")));
    EXPECT_FALSE(look->kindIsEstimated(QStringLiteral("large")));
    EXPECT_EQ(look->byteCount(1'500'000, true), QStringLiteral("\u2248 1.5 MB"));
    EXPECT_EQ(look->byteCount(std::nan(""), false), QStringLiteral("Zero KB"));
}

TEST(AccessibilitySettingsTest, OnlyAnAnimationsOffAnswerMeansReduceMotion) {
    EXPECT_TRUE(AccessibilitySettings::desktopAnswerMeansReduceMotion("false\n"));
    for (const char* answer : {"true\n", "", "No such key", "'false'"})
        EXPECT_FALSE(AccessibilitySettings::desktopAnswerMeansReduceMotion(answer)) << answer;
}

TEST(AccessibilitySettingsTest, ValuesSetDirectlyStickAndAnnounceChangesOnce) {
    AccessibilitySettings* settings = AccessibilitySettings::instance();
    settings->setReduceMotion(false);
    settings->setReduceTransparency(false);
    QSignalSpy motion(settings, &AccessibilitySettings::reduceMotionChanged);
    QSignalSpy transparency(settings, &AccessibilitySettings::reduceTransparencyChanged);
    settings->setReduceMotion(true);
    settings->setReduceMotion(true);
    settings->setReduceTransparency(true);
    EXPECT_TRUE(settings->reduceMotion());
    EXPECT_TRUE(settings->reduceTransparency());
    EXPECT_EQ(motion.count(), 1);
    EXPECT_EQ(transparency.count(), 1);
    // A late desktop answer does not override what was set.
    QCoreApplication::processEvents();
    EXPECT_TRUE(settings->reduceMotion());
    settings->setReduceMotion(false);
    settings->setReduceTransparency(false);
}

TEST(SpringTest, SettlesAtOneWithinItsDuration) {
    const SpringCurve reveal = springCurve(1.1, 0.85);
    ASSERT_EQ(reveal.bezier.size() % 6, 0u);
    EXPECT_LE(reveal.bezier.size() / 6, 10u);  // Qt's spline easing holds at most ten segments
    EXPECT_EQ(reveal.bezier[reveal.bezier.size() - 2], 1.0);
    EXPECT_EQ(reveal.bezier.back(), 1.0);
    EXPECT_GT(reveal.durationMs, 1000);
    EXPECT_LT(reveal.durationMs, 2500);
    // Slightly under-damped: it overshoots 1 a little on the way.
    double highest = 0;
    for (std::size_t i = 5; i < reveal.bezier.size(); i += 6) highest = std::max(highest, reveal.bezier[i]);
    EXPECT_GT(highest, 1.0);
    EXPECT_LT(highest, 1.02);
    // A quicker spring settles sooner; no response means no motion.
    EXPECT_LT(springCurve(0.22, 0.85).durationMs, reveal.durationMs);
    EXPECT_EQ(springCurve(0, 0.85).durationMs, 0);
}

}  // namespace
}  // namespace sparvel

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
