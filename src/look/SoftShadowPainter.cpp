#include "SoftShadowPainter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sparvel {
namespace {

// One pass of a box blur of half-width `reach` along rows (step 1) or columns (step = width).
void boxBlur(std::vector<float>& values, int width, int height, int reach, bool alongRows) {
    if (reach <= 0) return;
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const int stride = alongRows ? 1 : width;
    const int lineStep = alongRows ? width : 1;
    std::vector<float> line(static_cast<std::size_t>(length));
    const float share = 1.0f / float(2 * reach + 1);
    for (int l = 0; l < lines; ++l) {
        float* start = values.data() + std::ptrdiff_t(l) * lineStep;
        for (int i = 0; i < length; ++i) line[std::size_t(i)] = start[std::ptrdiff_t(i) * stride];
        float sum = 0;
        for (int i = -reach; i <= reach; ++i) sum += (i >= 0 && i < length) ? line[std::size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            start[std::ptrdiff_t(i) * stride] = sum * share;
            const int in = i + reach + 1;
            const int out = i - reach;
            if (in < length) sum += line[std::size_t(in)];
            if (out >= 0) sum -= line[std::size_t(out)];
        }
    }
}

// Three box blurs whose widths together approach a Gaussian of deviation `sigma`.
void gaussianBlur(std::vector<float>& values, int width, int height, double sigma) {
    if (sigma <= 0.2) return;
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double m = std::round((12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4));
    for (int pass = 0; pass < 3; ++pass) {
        const int reach = ((pass < m ? lower : upper) - 1) / 2;
        boxBlur(values, width, height, reach, true);
        boxBlur(values, width, height, reach, false);
    }
}

}  // namespace

double shadowReach(const ShadowStyle& shadow) {
    return 1.5 * std::max(shadow.radius, 0.0) + std::max(std::abs(shadow.offset.x()), std::abs(shadow.offset.y())) + 1;
}

void paintShadow(QPainter* painter, const QPainterPath& path, const ShadowStyle& shadow, double scale) {
    if (shadow.color.alpha() == 0 || path.isEmpty()) return;
    const double reach = 1.5 * std::max(shadow.radius, 0.0) + 1;
    const QRectF area = path.boundingRect().adjusted(-reach, -reach, reach, reach);
    const int width = std::max(1, int(std::ceil(area.width() * scale)));
    const int height = std::max(1, int(std::ceil(area.height() * scale)));
    QImage silhouette(width, height, QImage::Format_Alpha8);
    silhouette.fill(0);
    {
        QPainter mask(&silhouette);
        mask.setRenderHint(QPainter::Antialiasing);
        mask.scale(scale, scale);
        mask.translate(-area.topLeft());
        mask.fillPath(path, Qt::black);
    }
    std::vector<float> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uchar* row = silhouette.constScanLine(y);
        for (int x = 0; x < width; ++x) alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] = row[x];
    }
    gaussianBlur(alpha, width, height, shadow.radius / 2 * scale);

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const QColor colour = shadow.color.toRgb();
    const double opacity = colour.alphaF();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double a = alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] * opacity;
            row[x] = qRgba(int(colour.redF() * a + 0.5), int(colour.greenF() * a + 0.5), int(colour.blueF() * a + 0.5),
                           int(a + 0.5));
        }
    }
    image.setDevicePixelRatio(scale);
    painter->drawImage(area.topLeft() + shadow.offset, image);
}

}  // namespace sparvel
