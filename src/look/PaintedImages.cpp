#include "PaintedImages.h"

#include <QCache>
#include <QMutex>
#include <QMutexLocker>

namespace sparvel::PaintedImages {
namespace {

// Room for a few hundred row badges and several full-width cards.
constexpr qsizetype capacityBytes = 24 * 1024 * 1024;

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

}  // namespace sparvel::PaintedImages
