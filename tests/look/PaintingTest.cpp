// What the look paints itself: blurred shadows (never a sharp copy), digits of equal width, and a
// symbol cut out of a filled circle.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cmath>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "GradientShape.h"
#include "Look.h"
#include "LookStartup.h"
#include "SoftShadowPainter.h"
#include "TabularText.h"

namespace sparvel {
namespace {

// The shadow of a 20 x 20 square in the middle of a 60 x 60 image, as alpha along the middle row.
std::vector<int> shadowRow(double radius) {
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QPainterPath square;
    square.addRect(20, 20, 20, 20);
    paintShadow(&painter, square, {QColor(0, 0, 0, 255), radius, QPointF(0, 0)}, 1.0);
    painter.end();
    std::vector<int> alpha;
    for (int x = 0; x < 60; ++x) alpha.push_back(qAlpha(image.pixel(x, 30)));
    return alpha;
}

TEST(SoftShadowTest, AShadowIsBlurredByItsRadius) {
    const std::vector<int> sharp = shadowRow(0);
    EXPECT_EQ(sharp[30], 255);
    EXPECT_EQ(sharp[18], 0);
    const std::vector<int> soft = shadowRow(8);
    // Inside the shape it is nearly full, at the edge about half, and it fades out over the radius.
    EXPECT_GT(soft[30], 200);
    EXPECT_NEAR(soft[20], 128, 30);
    EXPECT_GT(soft[16], 0);
    EXPECT_LT(soft[16], soft[20]);
    EXPECT_EQ(soft[2], 0);
    EXPECT_EQ(soft[0], 0);
    EXPECT_LE(shadowReach({QColor(0, 0, 0), 8, QPointF(0, 3)}), 16.0);
    EXPECT_GE(shadowReach({QColor(0, 0, 0), 8, QPointF(0, 3)}), 12.0 + 3);
}

// A long rounded shape's shadow, blurred from a shortened copy and stretched back, is the shadow blurred
// whole: corners, edges and middle, for cards, capsules and a crisp screen.
TEST(SoftShadowTest, AStretchedStraightEdgeIsTheBlurredEdge) {
    struct Case {
        const char* name;
        QRectF rect;
        double radius;
        bool capsule;
        ShadowStyle shadow;
        double scale;
    };
    const std::vector<Case> cases = {
        {"card", QRectF(30.3, 20.6, 400, 180), 28, false, {QColor(90, 60, 200, 40), 24, QPointF(0, 12)}, 1.0},
        {"capsule", QRectF(20, 20.25, 300, 40), 0, true, {QColor(0, 0, 0, 90), 12, QPointF(0, 6)}, 1.0},
        {"card at twice the pixels", QRectF(24.5, 24, 260, 300), 18, false, {QColor(0, 0, 0, 255), 6, QPointF(0, 4)}, 2.0},
    };
    for (const Case& c : cases) {
        const auto shape = [&c](const QRectF& rect) {
            QPainterPath path;
            const double r = c.capsule ? std::min(rect.width(), rect.height()) / 2 : c.radius;
            path.addRoundedRect(rect, r, r);
            return path;
        };
        const QPointF corner = c.rect.adjusted(-60, -60, 60, 60).bottomRight() * c.scale;
        const QSize size(int(corner.x()), int(corner.y()));
        const auto shadowOf = [&](bool stretched) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.scale(c.scale, c.scale);
            const double reach = c.capsule ? std::min(c.rect.width(), c.rect.height()) / 2 : c.radius;
            if (stretched) paintStraightEdgedShadow(&painter, c.rect, reach, shape, c.shadow, c.scale);
            else paintShadow(&painter, shape(c.rect), c.shadow, c.scale);
            return image;
        };
        const QImage whole = shadowOf(false);
        const QImage stretched = shadowOf(true);
        int largest = 0, shaded = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                largest = std::max(largest, std::abs(qAlpha(whole.pixel(x, y)) - qAlpha(stretched.pixel(x, y))));
                shaded += qAlpha(whole.pixel(x, y)) > 0;
            }
        EXPECT_LE(largest, 1) << c.name;
        EXPECT_GT(shaded, size.width() * size.height() / 8) << c.name;
    }
}

TEST(TabularTextTest, EveryDigitTakesTheSameWidth) {
    QFont font(QStringLiteral("Quicksand"));
    font.setPixelSize(11);
    qreal ones = 0, eights = 0, mixed = 0;
    TabularText::characterOffsets(QStringLiteral("1.11 GB"), font, &ones);
    TabularText::characterOffsets(QStringLiteral("8.88 GB"), font, &eights);
    const QList<qreal> offsets = TabularText::characterOffsets(QStringLiteral("17 %"), font, &mixed);
    EXPECT_DOUBLE_EQ(ones, eights);
    ASSERT_EQ(offsets.size(), 4);
    EXPECT_DOUBLE_EQ(offsets[1] - offsets[0], offsets[2] - offsets[1]);
}

// The Finder button's symbol: a circle filled in the symbol's colour, the magnifier's strokes cut out
// of it (transparent), nothing outside the circle.
TEST(GlyphCutOutTest, ASymbolInAFilledCircleIsTheCircleWithTheGlyphCutOut) {
    Look* look = Look::instance();
    ASSERT_TRUE(look->symbolInFilledCircle(QStringLiteral("magnifyingglass.circle.fill")));
    ASSERT_FALSE(look->symbolInFilledCircle(QStringLiteral("magnifyingglass")));
    constexpr int side = 40;
    GradientShape shape;
    const double bleed = shape.property("bleed").toDouble();
    shape.setSize(QSizeF(side + 2 * bleed, side + 2 * bleed));
    shape.setProperty("capsule", true);
    shape.setProperty("fill", QVariantList{QColor(Qt::black)});
    shape.setProperty("glyph", look->glyph(QStringLiteral("magnifyingglass.circle.fill")));
    shape.setProperty("glyphFont", look->iconFont(0.6 * side));
    shape.setProperty("glyphCutOut", true);
    QImage image(shape.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    shape.paint(&painter);
    painter.end();

    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    int inside = 0, cut = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double distance = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
            const int alpha = qAlpha(image.pixel(x, y));
            if (distance > side / 2.0 + 1.5) outside += alpha;
            if (distance < side / 2.0 - 1.5) {
                ++inside;
                cut += alpha == 0 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(outside, 0);
    // The strokes take a good part of the circle, yet most of it stays filled.
    EXPECT_GT(cut, inside / 16);
    EXPECT_LT(cut, inside / 3);
}

// A badge-like shape as a row paints it, and what it looks like painted into a clear image.
struct ShapeValues {
    QVariantList fill{QColor(200, 80, 40)};
    QVariantList rim{QColor(255, 255, 255, 160)};
    QVariantList shadows{QVariantMap{{"color", QColor(0, 0, 0, 90)}, {"radius", 6.0}, {"x", 0.0}, {"y", 3.0}}};
    double radius = 9;
    QString glyph = QStringLiteral("A");
    QSizeF size{44, 44};
};

QImage painted(const ShapeValues& values) {
    GradientShape shape;
    shape.setSize(values.size);
    shape.setProperty("fill", values.fill);
    shape.setProperty("rim", values.rim);
    shape.setProperty("rimWidth", 1.0);
    shape.setProperty("shadows", values.shadows);
    shape.setProperty("radius", values.radius);
    shape.setProperty("glyph", values.glyph);
    QFont font;
    font.setPixelSize(16);
    shape.setProperty("glyphFont", font);
    QImage image(values.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    shape.paint(&painter);
    return image;
}

// Shapes that look alike share one painted image; any value that differs must still show.
TEST(GradientShapeTest, AShapeThatDiffersInAnyValueIsPaintedAsItself) {
    const QImage first = painted({});
    EXPECT_EQ(painted({}), first);
    const auto differing = [](auto change) {
        ShapeValues values;
        change(values);
        return values;
    };
    const std::vector<std::pair<const char*, ShapeValues>> cases = {
        {"fill", differing([](ShapeValues& v) { v.fill = {QColor(40, 80, 200)}; })},
        {"rim", differing([](ShapeValues& v) { v.rim = {QColor(0, 0, 0)}; })},
        {"shadow", differing([](ShapeValues& v) { v.shadows = {}; })},
        {"radius", differing([](ShapeValues& v) { v.radius = 2; })},
        {"glyph", differing([](ShapeValues& v) { v.glyph = QStringLiteral("B"); })},
    };
    for (const auto& [name, values] : cases) {
        const QImage other = painted(values);
        EXPECT_NE(other, first) << name;
        EXPECT_EQ(painted(values), other) << name;
    }
    // A larger shape is its own image, not the smaller one stretched or cut.
    const QImage larger = painted(differing([](ShapeValues& v) { v.size = {60, 44}; }));
    EXPECT_EQ(larger.size(), QSize(60, 44));
    EXPECT_EQ(qAlpha(larger.pixel(44, 22)), 255);
}

}  // namespace
}  // namespace sparvel

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    sparvel::registerLookFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
