// A row's shadow drawn from a small stretched image looks as the glow effect draws it.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>

#include "StretchedShadow.h"

namespace sparvel {
namespace {

double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

struct Case {
    const char* name;
    QSize item;      // points
    double glow;     // the effect's glow radius
    double corner;   // the effect's corner radius
    double ratio;    // device pixels per point
    QColor color;
};

// The effect's alpha at pixel (x, y) of its shader item, from the shader's texture coordinates and the
// relative sizes its QML computes (spread 0).
double effectAlpha(const Case& c, QSize pixels, int x, int y) {
    const double width = c.item.width() + 2 * c.glow + 2 * c.corner;
    const double height = c.item.height() + 2 * c.glow + 2 * c.corner;
    const double relativeX = (c.glow + 2 * c.corner) / width;
    const double relativeY = relativeX * (width / height);
    const double u = (x + 0.5) / pixels.width(), v = (y + 0.5) / pixels.height();
    const double strength = smoothstep(0, relativeX, 0.5 - std::abs(0.5 - u)) *
                            smoothstep(0, relativeY, 0.5 - std::abs(0.5 - v));
    return strength * strength;
}

// The image's pixel that a nine-patch with `easing` pixels of edges draws at `at` of `length` pixels.
int stretchedIndex(int at, int length, int easing) {
    if (at < easing) return at;
    if (at >= length - easing) return 2 * easing + 1 - (length - at);
    return easing;
}

TEST(StretchedShadowTest, TheStretchedImageDrawsTheGlowEffectsShadow) {
    const Case cases[] = {
        {"a row at rest", QSize(852, 62), 6, 24, 1, QColor::fromRgbF(0.36f, 0.25f, 0.78f, 0.04f)},
        {"a hovered row", QSize(852, 62), 12, 30, 1, QColor::fromRgbF(0.36f, 0.25f, 0.78f, 0.10f)},
        {"a row at twice the pixels", QSize(600, 70), 6, 24, 2, QColor::fromRgbF(0.2f, 0.6f, 0.5f, 0.5f)},
        {"a strong dark shadow", QSize(300, 120), 8, 10, 1, QColor::fromRgbF(0, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize pixels(int(std::lround((c.item.width() + 2 * c.glow + 2 * c.corner) * c.ratio)),
                           int(std::lround((c.item.height() + 2 * c.glow + 2 * c.corner) * c.ratio)));
        const double ramp = (c.glow + 2 * c.corner) * c.ratio;
        const int easing = StretchedShadow::easingPixels(ramp);
        ASSERT_GT(pixels.height(), 2 * easing);
        const QImage image = StretchedShadow::glowImage(QSize(2 * easing + 1, 2 * easing + 1), ramp, c.color);
        int worst = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                const double alpha = effectAlpha(c, pixels, x, y);
                const QRgb drawn = image.pixel(stretchedIndex(x, pixels.width(), easing),
                                               stretchedIndex(y, pixels.height(), easing));
                worst = std::max(worst, std::abs(qAlpha(drawn) - int(std::lround(255 * c.color.alphaF() * alpha))));
            }
        }
        EXPECT_LE(worst, 1);
    }
}

}  // namespace
}  // namespace sparvel
