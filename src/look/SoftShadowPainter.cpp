#include "SoftShadowPainter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>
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

// The half-widths of the three box blurs whose widths together approach a Gaussian of deviation `sigma`;
// none below a fifth of a pixel.
std::vector<int> boxReaches(double sigma) {
    if (sigma <= 0.2) return {};
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double m = std::round((12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4));
    std::vector<int> reaches;
    for (int pass = 0; pass < 3; ++pass) reaches.push_back(((pass < m ? lower : upper) - 1) / 2);
    return reaches;
}

void gaussianBlur(std::vector<float>& values, int width, int height, double sigma) {
    for (int reach : boxReaches(sigma)) {
        boxBlur(values, width, height, reach, true);
        boxBlur(values, width, height, reach, false);
    }
}

// How far, in pixels, the blur carries a pixel's value.
int blurSupport(double sigma) {
    const std::vector<int> reaches = boxReaches(sigma);
    return std::accumulate(reaches.begin(), reaches.end(), 0);
}

// The blurred silhouette of a path as alpha values, `width` x `height` pixels over `area` (points).
struct BlurredSilhouette {
    QRectF area;
    int width = 0;
    int height = 0;
    std::vector<float> alpha;
};

BlurredSilhouette blurredSilhouette(const QPainterPath& path, const ShadowStyle& shadow, double scale) {
    BlurredSilhouette blurred;
    // The path's bounds and the blur's reach around them.
    const double reach = 1.5 * std::max(shadow.radius, 0.0) + 1;
    blurred.area = path.boundingRect().adjusted(-reach, -reach, reach, reach);
    blurred.width = std::max(1, int(std::ceil(blurred.area.width() * scale)));
    blurred.height = std::max(1, int(std::ceil(blurred.area.height() * scale)));
    QImage silhouette(blurred.width, blurred.height, QImage::Format_Alpha8);
    silhouette.fill(0);
    {
        QPainter mask(&silhouette);
        mask.setRenderHint(QPainter::Antialiasing);
        mask.scale(scale, scale);
        mask.translate(-blurred.area.topLeft());
        mask.fillPath(path, Qt::black);
    }
    blurred.alpha.resize(static_cast<std::size_t>(blurred.width) * static_cast<std::size_t>(blurred.height));
    for (int y = 0; y < blurred.height; ++y) {
        const uchar* row = silhouette.constScanLine(y);
        float* values = blurred.alpha.data() + std::ptrdiff_t(y) * blurred.width;
        for (int x = 0; x < blurred.width; ++x) values[x] = row[x];
    }
    gaussianBlur(blurred.alpha, blurred.width, blurred.height, shadow.radius / 2 * scale);
    return blurred;
}

// A run of pixels left out of a silhouette: `count` copies of the pixel at `at` stand there.
struct Stretch {
    int at = 0;
    int count = 0;

    int source(int pixel) const { return pixel < at ? pixel : pixel <= at + count ? at : pixel - count; }
};

// Draws the blurred silhouette in the shadow's colour at its place (moved by the shadow's offset),
// stretched where a straight stretch of it was left out.
void drawShadow(QPainter* painter, const BlurredSilhouette& blurred, Stretch across, Stretch down,
                const ShadowStyle& shadow, double scale) {
    const int width = blurred.width + across.count;
    const int height = blurred.height + down.count;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const QColor colour = shadow.color.toRgb();
    const double opacity = colour.alphaF();
    std::vector<QRgb> shades(static_cast<std::size_t>(blurred.width));
    for (int y = 0; y < height; ++y) {
        const float* values = blurred.alpha.data() + std::ptrdiff_t(down.source(y)) * blurred.width;
        for (int x = 0; x < blurred.width; ++x) {
            const double a = values[x] * opacity;
            shades[std::size_t(x)] = qRgba(int(colour.redF() * a + 0.5), int(colour.greenF() * a + 0.5),
                                           int(colour.blueF() * a + 0.5), int(a + 0.5));
        }
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = shades[std::size_t(across.source(x))];
    }
    image.setDevicePixelRatio(scale);
    painter->drawImage(blurred.area.topLeft() + shadow.offset, image);
}

}  // namespace

double shadowReach(const ShadowStyle& shadow) {
    return 1.5 * std::max(shadow.radius, 0.0) + std::max(std::abs(shadow.offset.x()), std::abs(shadow.offset.y())) + 1;
}

void paintShadow(QPainter* painter, const QPainterPath& path, const ShadowStyle& shadow, double scale) {
    if (shadow.color.alpha() == 0 || path.isEmpty()) return;
    const BlurredSilhouette blurred = blurredSilhouette(path, shadow, scale);
    drawShadow(painter, blurred, {}, {}, shadow, scale);
}

void paintStraightEdgedShadow(QPainter* painter, const QRectF& rect, double cornerReach,
                              const std::function<QPainterPath(const QRectF&)>& shapeIn, const ShadowStyle& shadow,
                              double scale) {
    if (shadow.color.alpha() == 0 || rect.isEmpty()) return;
    // Pixels kept at each end of an edge: the corner, and as far again as the blur carries it.
    const int keep = int(std::ceil(cornerReach * scale)) + blurSupport(shadow.radius / 2 * scale) + 2;
    const auto leftOut = [keep](double pixels) { return std::max(0, int(std::floor(pixels)) - (2 * keep + 1)); };
    const int cutAcross = leftOut(rect.width() * scale);
    const int cutDown = leftOut(rect.height() * scale);
    if (cutAcross == 0 && cutDown == 0) return paintShadow(painter, shapeIn(rect), shadow, scale);
    // The shape shortened by whole pixels keeps its corners and the phase of its edges on the pixel grid.
    const QRectF shortened(rect.topLeft(), QSizeF(rect.width() - cutAcross / scale, rect.height() - cutDown / scale));
    const BlurredSilhouette blurred = blurredSilhouette(shapeIn(shortened), shadow, scale);
    const QPointF inset = (rect.topLeft() - blurred.area.topLeft()) * scale;
    drawShadow(painter, blurred, {int(inset.x()) + keep, cutAcross}, {int(inset.y()) + keep, cutDown}, shadow, scale);
}

}  // namespace sparvel
