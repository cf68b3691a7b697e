// The background's mesh gradient: each of its nine points shows its own colour, the centre point
// carries its colour where it moves, and the colours between blend smoothly.
#include <gtest/gtest.h>

#include "AmbientMesh.h"

namespace sparvel {
namespace {

MeshGradient lavenderMesh(QPointF centre) {
    const QRgb rgb[9] = {0xF6F1FF, 0xEDE4FF, 0xFCEBF5, 0xE9E3FF, 0xF4EEFF, 0xFFEFF4, 0xE2ECFF, 0xEDE6FF, 0xF8E8FF};
    MeshGradient mesh;
    for (std::size_t i = 0; i < 9; ++i) mesh.colours[i] = QColor(rgb[i]);
    mesh.centre = centre;
    return mesh;
}

void expectNear(const QColor& actual, const QColor& expected) {
    EXPECT_NEAR(actual.redF(), expected.redF(), 0.002) << qPrintable(actual.name()) << " " << qPrintable(expected.name());
    EXPECT_NEAR(actual.greenF(), expected.greenF(), 0.002) << qPrintable(actual.name()) << " " << qPrintable(expected.name());
    EXPECT_NEAR(actual.blueF(), expected.blueF(), 0.002) << qPrintable(actual.name()) << " " << qPrintable(expected.name());
}

TEST(MeshGradientTest, EachPointShowsItsColour) {
    for (const QPointF centre : {QPointF(0.5, 0.6), QPointF(0.62, 0.4)}) {
        const MeshGradient mesh = lavenderMesh(centre);
        const QPointF points[9] = {{0, 0}, {0.5, 0}, {1, 0}, {0, 0.5}, centre, {1, 0.5}, {0, 1}, {0.5, 1}, {1, 1}};
        for (std::size_t i = 0; i < 9; ++i) expectNear(mesh.colourAt(points[i]), mesh.colours[i]);
    }
}

TEST(MeshGradientTest, ColoursBetweenThePointsLieBetweenTheirColours) {
    const MeshGradient mesh = lavenderMesh({0.5, 0.6});
    // Halfway along the top edge between (0, 0) and (0.5, 0).
    const QColor between = mesh.colourAt({0.25, 0});
    EXPECT_GE(between.redF(), std::min(mesh.colours[0].redF(), mesh.colours[1].redF()) - 0.002);
    EXPECT_LE(between.redF(), std::max(mesh.colours[0].redF(), mesh.colours[1].redF()) + 0.002);
    // The image is the mesh sampled at each pixel's centre.
    const QImage image = mesh.render(QSize(8, 6));
    ASSERT_EQ(image.size(), QSize(8, 6));
    expectNear(QColor(image.pixel(0, 0)), mesh.colourAt({0.5 / 8, 0.5 / 6}));
}

}  // namespace
}  // namespace sparvel
