#pragma once
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QSize>
#include <QtQml/qqmlregistration.h>

namespace sparvel {

// The soft shadow SoftShadow draws, as a glow of spread 0 does: its strength eases in (smoothstep,
// squared) over the shadow radius plus twice the corner radius from each edge of a rectangle that
// reaches the radius plus the corner radius beyond the item. Drawn from a small image whose plain
// middle pixel is stretched to the item's size, and items of one colour and radius share that image,
// so a list's rows cost a plain item to make and a texture to draw instead of an effect each.
// Fill the item whose shadow it is (`anchors.fill: parent`).
class StretchedShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER color_ NOTIFY changed)
    Q_PROPERTY(double shadowRadius MEMBER shadowRadius_ NOTIFY changed)
    Q_PROPERTY(double offsetX MEMBER offsetX_ NOTIFY changed)
    Q_PROPERTY(double offsetY MEMBER offsetY_ NOTIFY changed)
    Q_PROPERTY(double shapeRadius MEMBER shapeRadius_ NOTIFY changed)

public:
    explicit StretchedShadow(QQuickItem* parent = nullptr);

    // The glow in `pixels`, premultiplied, easing in over `ramp` pixels from each edge (pixel centres).
    static QImage glowImage(QSize pixels, double ramp, const QColor& color);
    // How many pixels from an edge the glow is still easing in: beyond them it is plain.
    static int easingPixels(double ramp);

signals:
    void changed();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QColor color_ = Qt::transparent;
    double shadowRadius_ = 8;
    double offsetX_ = 0;
    double offsetY_ = 0;
    double shapeRadius_ = 0;

    QByteArray textureKey_;  // the render thread's: the image the node's texture holds
};

}  // namespace sparvel
