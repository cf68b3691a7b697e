#pragma once
#include <QColor>
#include <QPointF>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <vector>

namespace sparvel {

// The background's 3 x 3 mesh gradient: colours in row-major order at (0, 0), (0.5, 0), (1, 0);
// (0, 0.5), `centre`, (1, 0.5); (0, 1), (0.5, 1), (1, 1), in unit coordinates (y downward). Only the
// centre point moves. Colours blend smoothly through the patches (no creases along their edges).
struct MeshGradient {
    // A point of the mesh: where it lies (unit coordinates) and its colour there.
    struct Vertex {
        QPointF position;
        QColor colour;
    };

    std::array<QColor, 9> colours;
    QPointF centre{0.5, 0.5};

    // The colour at unit point `point`.
    QColor colourAt(QPointF point) const;
    // The mesh as a lattice of (2 × `cellsPerPatch` + 1)² points, row by row, that follows its four
    // patches: each patch is cut into `cellsPerPatch` × `cellsPerPatch` cells, so the lattice bends
    // where the patches meet at the centre. Shading its cells' triangles between their corners' colours
    // draws the mesh within a level of 8-bit colour at 8 cells per patch.
    std::vector<Vertex> lattice(int cellsPerPatch) const;
};

// The mesh drawn as the lattice's triangles shaded between their corners' colours: no texture to fill
// or sample, and where the colours are opaque the renderer draws it without blending (the cheapest fill
// where the CPU draws the window). Rebuilt only when `colours` (nine) or `centre` change.
class AmbientMeshItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(AmbientMesh)
    Q_PROPERTY(QVariantList colours READ colours WRITE setColours NOTIFY meshChanged)
    Q_PROPERTY(QPointF centre READ centre WRITE setCentre NOTIFY meshChanged)

public:
    static constexpr int cellsPerPatch = 8;

    explicit AmbientMeshItem(QQuickItem* parent = nullptr);
    QVariantList colours() const;
    void setColours(const QVariantList& colours);
    QPointF centre() const { return mesh_.centre; }
    void setCentre(QPointF centre);

signals:
    void meshChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    MeshGradient mesh_;
};

}  // namespace sparvel
