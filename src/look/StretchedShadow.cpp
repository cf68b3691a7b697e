#include "StretchedShadow.h"

#include <QQuickWindow>
#include <QSGNinePatchNode>
#include <QSGTexture>
#include <algorithm>
#include <cmath>

#include "PaintedImages.h"

namespace sparvel {
namespace {

// GLSL's smoothstep from 0 to `edge`.
double easeIn(double distance, double edge) {
    const double t = std::clamp(distance / edge, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The glow's strength along one side of `length` pixels: at each pixel centre, eased in from the
// nearer edge, as the effect's shader does it.
std::vector<double> strengths(int length, double ramp) {
    std::vector<double> along(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) along[size_t(i)] = easeIn(std::min(i + 0.5, length - i - 0.5), ramp);
    return along;
}

QByteArray imageKey(QSize pixels, double ramp, const QColor& color) {
    QByteArray key = "stretched-shadow ";
    key += QByteArray::number(pixels.width()) + 'x' + QByteArray::number(pixels.height()) + ' ';
    key += QByteArray::number(ramp, 'g', 17) + ' ' + QByteArray::number(color.rgba64(), 16);
    return key;
}

}  // namespace

StretchedShadow::StretchedShadow(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    connect(this, &StretchedShadow::changed, this, &QQuickItem::update);
}

int StretchedShadow::easingPixels(double ramp) { return std::max(0, int(std::ceil(ramp - 0.5))); }

QImage StretchedShadow::glowImage(QSize pixels, double ramp, const QColor& color) {
    QImage image(pixels, QImage::Format_RGBA8888_Premultiplied);
    const std::vector<double> across = strengths(pixels.width(), ramp);
    const std::vector<double> down = strengths(pixels.height(), ramp);
    const double red = color.redF() * color.alphaF(), green = color.greenF() * color.alphaF();
    const double blue = color.blueF() * color.alphaF(), alpha = color.alphaF();
    for (int y = 0; y < pixels.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            // Spread 0: the effect multiplies its colour by the strength twice.
            const double strength = across[size_t(x)] * down[size_t(y)];
            const double weight = strength * strength;
            line[4 * x + 0] = uchar(std::lround(255 * red * weight));
            line[4 * x + 1] = uchar(std::lround(255 * green * weight));
            line[4 * x + 2] = uchar(std::lround(255 * blue * weight));
            line[4 * x + 3] = uchar(std::lround(255 * alpha * weight));
        }
    }
    return image;
}

void StretchedShadow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

// A window moved to a screen of another pixel ratio needs the image in its pixels.
void StretchedShadow::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged) update();
}

QSGNode* StretchedShadow::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    const double w = width(), h = height();
    if (color_.alpha() == 0 || w <= 0 || h <= 0 || !window()) {
        delete oldNode;
        textureKey_.clear();
        return nullptr;
    }
    // The effect's corner radius is at most half the shorter side plus the shadow radius.
    const double corner = std::max(0.0, std::min(shapeRadius_ + shadowRadius_, std::min(w, h) / 2 + shadowRadius_));
    const double reach = shadowRadius_ + corner;
    const QRectF bounds(offsetX_ - reach, offsetY_ - reach, w + 2 * reach, h + 2 * reach);
    const double ratio = window()->effectiveDevicePixelRatio();
    const double ramp = (shadowRadius_ + 2 * corner) * ratio;
    const int easing = easingPixels(ramp);
    const QSize whole((bounds.size() * ratio).toSize());
    // Its eased edges and one plain pixel between them, stretched; a shadow too small for that is drawn whole.
    const bool stretched = whole.width() > 2 * easing && whole.height() > 2 * easing;
    const QSize pixels = stretched ? QSize(2 * easing + 1, 2 * easing + 1) : whole.expandedTo(QSize(1, 1));

    auto* node = static_cast<QSGNinePatchNode*>(oldNode);
    if (!node) node = window()->createNinePatchNode();
    const QByteArray key = imageKey(pixels, ramp, color_);
    if (key != textureKey_) {
        std::optional<QImage> image = PaintedImages::find(key);
        if (!image) {
            image = glowImage(pixels, ramp, color_);
            PaintedImages::keep(key, *image);
        }
        node->setTexture(window()->createTextureFromImage(*image));
        textureKey_ = key;
    }
    const double padding = stretched ? easing / ratio : 0;
    node->setBounds(bounds);
    node->setDevicePixelRatio(ratio);
    node->setPadding(padding, padding, padding, padding);
    node->update();
    return node;
}

}  // namespace sparvel
