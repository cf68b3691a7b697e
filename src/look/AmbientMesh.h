#pragma once
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <array>

#include "PaintedImages.h"

namespace sparvel {

// The background's 3 x 3 mesh gradient: colours in row-major order at (0, 0), (0.5, 0), (1, 0);
// (0, 0.5), `centre`, (1, 0.5); (0, 1), (0.5, 1), (1, 1), in unit coordinates (y downward). Only the
// centre point moves. Colours blend smoothly through the patches (no creases along their edges).
struct MeshGradient {
    std::array<QColor, 9> colours;
    QPointF centre{0.5, 0.5};

    // The colour at unit point `point`.
    QColor colourAt(QPointF point) const;
    // The mesh as an image of `size` pixels, each sampled at its centre.
    QImage render(QSize size) const;
};

// The mesh drawn into a texture a quarter of the item's size and scaled up smoothly: a gradient this
// soft loses nothing, and a change costs a sixteenth of the pixels. Redrawn only when `colours` (nine)
// or `centre` change.
class AmbientMeshItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(AmbientMesh)
    Q_PROPERTY(QVariantList colours READ colours WRITE setColours NOTIFY meshChanged)
    Q_PROPERTY(QPointF centre READ centre WRITE setCentre NOTIFY meshChanged)

public:
    static constexpr int reduction = 4;

    explicit AmbientMeshItem(QQuickItem* parent = nullptr);
    QVariantList colours() const;
    void setColours(const QVariantList& colours);
    QPointF centre() const { return mesh_.centre; }
    void setCentre(QPointF centre);
    void paint(QPainter* painter) override;

signals:
    void meshChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    MeshGradient mesh_;
    PaintedImages::LastPaint lastPaint_;  // the render thread's
};

}  // namespace sparvel
