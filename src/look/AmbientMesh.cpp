/*
 * Computes a smooth colour field over a unit square cut into 2 x 2 patches and draws it as shaded
 * triangles. Two routes lead to the same colour function, MeshColours::atGrid(): colourAt() starts
 * from a point and must invert a patch's bilinear mapping to find its grid place, while lattice()
 * starts from grid places and computes positions forward. The item takes the lattice whenever its
 * node is updated, scales the unit positions to its own size and writes them into a node that is
 * reused between updates.
 */
#include "AmbientMesh.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <cmath>

namespace sparvel {
namespace {

// Channels are unbounded doubles, because the spline's result may leave 0...1; unit() clamps it at
// the end.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
    Rgba operator+(const Rgba& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Rgba operator-(const Rgba& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Rgba operator*(double k) const { return {r * k, g * k, b * k, a * k}; }
};

Rgba rgbaOf(const QColor& colour) { return {colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF()}; }

// Zero for parallel vectors, which is how the quadratic below loses its leading term.
double cross(QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); }

// Where p lies in the quad a (top-left), b (top-right), c (bottom-right), d (bottom-left), as (u, v):
// the inverse of bilinear interpolation.
QPointF quadCoordinates(QPointF p, QPointF a, QPointF b, QPointF c, QPointF d) {
    // With these, p = a + e u + f v + g u v. Eliminating u by a cross product leaves k2 v² + k1 v
    // + k0 = 0. For a square of side 0.5 at the origin and p = (0.25, 0.125), g is 0, k1 = 0.25
    // and k0 = -0.0625, so v = 0.25 and u = 0.5.
    const QPointF e = b - a, f = d - a, g = a - b + c - d, h = p - a;
    const double k2 = cross(g, f);
    const double k1 = cross(e, f) + cross(h, g);
    const double k0 = cross(h, e);
    // Solves for u from the x components, or from the y components where the x denominator
    // vanishes.
    const auto uFor = [&](double v) {
        const double denominator = e.x() + g.x() * v;
        return std::abs(denominator) > 1e-12 ? (h.x() - f.x() * v) / denominator
                                              : (h.y() - f.y() * v) / (e.y() + g.y() * v);
    };
    // Without a quadratic term the equation is linear, and the root formula would divide by zero.
    // This is the case in all patches when the centre is (0.5, 0.5), since g is then zero.
    if (std::abs(k2) < 1e-9) {
        const double v = -k0 / k1;
        return {uFor(v), v};
    }
    const double w = k1 * k1 - 4 * k0 * k2;
    // No real root: the result fails inside(), so gridCoordinates() moves on to the next patch.
    if (w < 0) return {-1, -1};
    const double root = std::sqrt(w);
    double v = (-k1 - root) / (2 * k2);
    double u = uFor(v);
    // Only a root within the quad is of use; when the first one misses, the second is returned
    // untested and the caller checks it.
    if (u < -0.001 || u > 1.001 || v < -0.001 || v > 1.001) {
        v = (-k1 + root) / (2 * k2);
        u = uFor(v);
    }
    return {u, v};
}

// The slack lets a point on a shared edge still match a patch after rounding.
bool inside(QPointF uv) { return uv.x() >= -0.001 && uv.x() <= 1.001 && uv.y() >= -0.001 && uv.y() <= 1.001; }

// Catmull-Rom through three values at g in 0...2, ends held flat, so colours blend without creases.
Rgba smoothThrough(const Rgba& a, const Rgba& b, const Rgba& c, double g) {
    // At g = 1 both segments give b with the slope (c - a) / 2, so no crease shows. The curve can
    // pass its inputs: 0, 1, 1 at g = 1.5 gives 1.0625.
    const bool first = g < 1;
    const Rgba& p0 = a;
    const Rgba& p1 = first ? a : b;
    const Rgba& p2 = first ? b : c;
    const Rgba& p3 = first ? c : c;
    const double t = first ? g : g - 1;
    const double t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5;
}

// The point's place in the 2 x 2 grid of patches, each coordinate 0...2.
QPointF gridCoordinates(QPointF p, QPointF centre) {
    // The corners must be passed in the order quadCoordinates() expects, clockwise from the top
    // left. The offset added to a match is the patch's column and row.
    QPointF uv = quadCoordinates(p, {0, 0}, {0.5, 0}, centre, {0, 0.5});
    if (inside(uv)) return uv;
    uv = quadCoordinates(p, {0.5, 0}, {1, 0}, {1, 0.5}, centre);
    if (inside(uv)) return uv + QPointF(1, 0);
    uv = quadCoordinates(p, {0, 0.5}, centre, {0.5, 1}, {0, 1});
    if (inside(uv)) return uv + QPointF(0, 1);
    uv = quadCoordinates(p, centre, {1, 0.5}, {1, 1}, {0.5, 1});
    // The last patch takes whatever the others refused, so its coordinates are clamped instead of
    // tested.
    return QPointF(std::clamp(uv.x(), 0.0, 1.0), std::clamp(uv.y(), 0.0, 1.0)) + QPointF(1, 1);
}

}  // namespace

// The mesh's colours as numbers, read once for many points.
struct MeshColours {
    std::array<Rgba, 9> c;

    explicit MeshColours(const std::array<QColor, 9>& colours) {
        for (std::size_t i = 0; i < 9; ++i) c[i] = rgbaOf(colours[i]);
    }

    Rgba at(QPointF point, QPointF centre) const {
        const QPointF grid = gridCoordinates(point, centre);
        // The slack in inside() lets a coordinate such as -0.001 through, outside the spline's
        // range.
        return atGrid(std::clamp(grid.x(), 0.0, 2.0), std::clamp(grid.y(), 0.0, 2.0));
    }
    // The colour at place (gx, gy) of the 2 x 2 grid of patches.
    Rgba atGrid(double gx, double gy) const;
};

float unit(double value) { return float(std::clamp(value, 0.0, 1.0)); }

QColor MeshGradient::colourAt(QPointF point) const {
    const Rgba colour = MeshColours(colours).at(point, centre);
    return QColor::fromRgbF(unit(colour.r), unit(colour.g), unit(colour.b), unit(colour.a));
}

// Blends along the three rows first, then down through their results.
Rgba MeshColours::atGrid(double gx, double gy) const {
    const Rgba top = smoothThrough(c[0], c[1], c[2], gx);
    const Rgba middle = smoothThrough(c[3], c[4], c[5], gx);
    const Rgba bottom = smoothThrough(c[6], c[7], c[8], gx);
    return smoothThrough(top, middle, bottom, gy);
}

std::vector<MeshGradient::Vertex> MeshGradient::lattice(int cellsPerPatch) const {
    const MeshColours mesh(colours);
    // The nine points of the mesh, row by row; each patch is the bilinear quad of four of them.
    const QPointF points[3][3] = {{{0, 0}, {0.5, 0}, {1, 0}}, {{0, 0.5}, centre, {1, 0.5}}, {{0, 1}, {0.5, 1}, {1, 1}}};
    // Neighbouring patches share their edge points: 8 cells per patch give 17 points a side, 289
    // in all. `cellsPerPatch` must be above 0, as it is a divisor below.
    const int side = 2 * cellsPerPatch + 1;
    std::vector<Vertex> vertices;
    vertices.reserve(std::size_t(side) * std::size_t(side));
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const double gx = double(column) / cellsPerPatch, gy = double(row) / cellsPerPatch;
            // The last column and row belong to no further patch, so min() keeps them in patch 1:
            // with 8 cells, column 16 has gx = 2, px = 1 and u = 1.
            const int px = std::min(column / cellsPerPatch, 1), py = std::min(row / cellsPerPatch, 1);
            const double u = gx - px, v = gy - py;
            const QPointF position = points[py][px] * (1 - u) * (1 - v) + points[py][px + 1] * u * (1 - v) +
                                     points[py + 1][px + 1] * u * v + points[py + 1][px] * (1 - u) * v;
            const Rgba colour = mesh.atGrid(gx, gy);
            vertices.push_back({position, QColor::fromRgbF(unit(colour.r), unit(colour.g), unit(colour.b), unit(colour.a))});
        }
    }
    return vertices;
}

AmbientMeshItem::AmbientMeshItem(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    connect(this, &AmbientMeshItem::meshChanged, this, [this] { update(); });
}

QVariantList AmbientMeshItem::colours() const {
    QVariantList list;
    for (const QColor& colour : mesh_.colours) list.push_back(colour);
    return list;
}

void AmbientMeshItem::setColours(const QVariantList& colours) {
    // A list of any other length is ignored and the old colours stay.
    if (colours.size() != 9) return;
    std::array<QColor, 9> next;
    for (qsizetype i = 0; i < 9; ++i) next[std::size_t(i)] = colours[i].value<QColor>();
    if (next == mesh_.colours) return;
    mesh_.colours = next;
    emit meshChanged();
}

void AmbientMeshItem::setCentre(QPointF centre) {
    if (centre == mesh_.centre) return;
    mesh_.centre = centre;
    emit meshChanged();
}

void AmbientMeshItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Vertices are stored in the item's own coordinates, so a resize needs new ones and a move
    // does not.
    if (newGeometry.size() != oldGeometry.size()) update();
}

QSGNode* AmbientMeshItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    constexpr int side = 2 * cellsPerPatch + 1;
    auto* node = static_cast<QSGGeometryNode*>(oldNode);
    // The lattice size is a compile-time constant, so the indices are filled once and later calls
    // rewrite only the vertices.
    if (!node) {
        node = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), side * side,
                                         6 * (side - 1) * (side - 1), QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        quint16* index = geometry->indexDataAsUShort();
        for (int row = 0; row + 1 < side; ++row) {
            for (int column = 0; column + 1 < side; ++column) {
                // Two triangles per cell: the first cell gives 0, 1, 18 and 0, 18, 17. The largest
                // index is 288, which fits 16 bits.
                const auto topLeft = quint16(row * side + column), bottomLeft = quint16(topLeft + side);
                for (const quint16 corner : {topLeft, quint16(topLeft + 1), quint16(bottomLeft + 1), topLeft,
                                             quint16(bottomLeft + 1), bottomLeft})
                    *index++ = corner;
            }
        }
        node->setGeometry(geometry);
        node->setMaterial(new QSGVertexColorMaterial);
        // Hands both objects to the node, which deletes them with itself.
        node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    }
    const std::vector<MeshGradient::Vertex> lattice = mesh_.lattice(cellsPerPatch);
    QSGGeometry::ColoredPoint2D* vertex = node->geometry()->vertexDataAsColoredPoint2D();
    bool opaque = true;
    for (const MeshGradient::Vertex& point : lattice) {
        const QColor& colour = point.colour;
        const int alpha = colour.alpha();
        // One translucent vertex is enough to need blending for the whole node.
        opaque = opaque && alpha == 255;
        // The material takes premultiplied colours.
        vertex++->set(float(point.position.x() * width()), float(point.position.y() * height()),
                      uchar(colour.red() * alpha / 255), uchar(colour.green() * alpha / 255),
                      uchar(colour.blue() * alpha / 255), uchar(alpha));
    }
    // Opaque colours need no blending, so the renderer draws the background in its cheaper opaque pass.
    node->material()->setFlag(QSGMaterial::Blending, !opaque);
    // Vertices and blending flag were changed in place, which the renderer learns only from these
    // marks.
    node->markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
    return node;
}

}  // namespace sparvel
