#include "PaintedImages.h"

#include <QCache>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

namespace sparvel::PaintedImages {
namespace {

// Room for a few hundred row badges and several full-width cards.
constexpr qsizetype capacityBytes = 24 * 1024 * 1024;
// A repaint sooner than this after the last one is a step of a moving item.
constexpr qint64 movingMilliseconds = 250;

struct Store {
    QMutex mutex;
    QCache<QByteArray, QImage> images{capacityBytes};
};

Store& store() {
    static Store instance;
    return instance;
}

}  // namespace

std::optional<QImage> find(const QByteArray& key) {
    Store& images = store();
    QMutexLocker lock(&images.mutex);
    if (const QImage* image = images.images.object(key)) return *image;
    return std::nullopt;
}

void keep(const QByteArray& key, const QImage& image) {
    Store& images = store();
    QMutexLocker lock(&images.mutex);
    images.images.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
}

bool LastPaint::moving(const QByteArray& key) {
    const bool moved = key != key_ && painted_.isValid() && painted_.elapsed() < movingMilliseconds;
    key_ = key;
    painted_.start();
    return moved;
}

void paintThroughCache(QPainter* painter, const QByteArray& key, LastPaint& last,
                       const std::function<void(QPainter*)>& paint) {
    QPaintDevice* device = painter->device();
    const auto* target = device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device) : nullptr;
    if (!target || last.moving(key)) return paint(painter);
    std::optional<QImage> image = find(key);
    if (!image) {
        image = QImage(target->size(), target->format());
        image->setDevicePixelRatio(target->devicePixelRatio());
        image->fill(Qt::transparent);
        QPainter layers(&*image);
        layers.setRenderHints(painter->renderHints());
        layers.setTransform(painter->transform());
        paint(&layers);
        layers.end();
        keep(key, *image);
    }
    // The item's image is clear, so the painted pixels are copied as they are.
    painter->save();
    painter->resetTransform();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(QPoint(0, 0), *image);
    painter->restore();
}

}  // namespace sparvel::PaintedImages
