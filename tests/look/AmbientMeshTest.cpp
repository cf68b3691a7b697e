// The background's mesh gradient: each of its nine points shows its own colour, the centre point
// carries its colour where it moves, the colours between blend smoothly, and the lattice the window
// draws it with stays true to it.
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
}

// The item shades the lattice's triangles (each cell cut from its top-left to its bottom-right corner)
// between their corners' 8-bit colours; everywhere inside them that must stay within a level of 8-bit
// colour of the mesh itself, also where the centre has moved far from the middle.
TEST(MeshGradientTest, TheLatticesTrianglesDrawTheMeshWithinALevel) {
    constexpr int cells = AmbientMeshItem::cellsPerPatch, side = 2 * cells + 1;
    for (const QPointF centre : {QPointF(0.5, 0.5), QPointF(0.62, 0.4), QPointF(0.38, 0.6)}) {
        const MeshGradient mesh = lavenderMesh(centre);
        const std::vector<MeshGradient::Vertex> lattice = mesh.lattice(cells);
        ASSERT_EQ(lattice.size(), std::size_t(side * side));
        EXPECT_EQ(lattice[std::size_t(cells * side + cells)].position, centre);
        EXPECT_EQ(lattice.back().position, QPointF(1, 1));
        double worst = 0;
        for (int row = 0; row + 1 < side; ++row) {
            for (int column = 0; column + 1 < side; ++column) {
                const auto& a = lattice[std::size_t(row * side + column)];
                const auto& b = lattice[std::size_t(row * side + column + 1)];
                const auto& c = lattice[std::size_t((row + 1) * side + column + 1)];
                const auto& d = lattice[std::size_t((row + 1) * side + column)];
                for (double s = 0.1; s < 1; s += 0.2) {
                    for (double t = 0.05; t < s; t += 0.2) {
                        // A point of each triangle, by its weights on the corners: (a, b, c) and (a, c, d).
                        for (const auto* third : {&b, &d}) {
                            const double wa = 1 - s, wc = t, wt = s - t;
                            const QPointF point = a.position * wa + c.position * wc + third->position * wt;
                            const QColor expected = mesh.colourAt(point);
                            const auto mix = [&](auto channel) {
                                return channel(a.colour) * wa + channel(c.colour) * wc + channel(third->colour) * wt;
                            };
                            worst = std::max({worst, std::abs(mix([](const QColor& q) { return q.red() / 255.0; }) - expected.redF()),
                                              std::abs(mix([](const QColor& q) { return q.green() / 255.0; }) - expected.greenF()),
                                              std::abs(mix([](const QColor& q) { return q.blue() / 255.0; }) - expected.blueF())});
                        }
                    }
                }
            }
        }
        EXPECT_LT(worst * 255, 1.0) << "centre " << centre.x() << ", " << centre.y();
    }
}

}  // namespace
}  // namespace sparvel
