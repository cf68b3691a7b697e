#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <functional>
#include <optional>

class QPainter;

namespace sparvel {

// Images the look has painted, by a key that names everything drawn in them (shape, colours, size in
// pixels), shared by every window's render thread: a list's rows, the cards of one size and the badges
// of one kind look alike, so each is painted once and copied after that. The least recently used go
// first once the images together pass a few megabytes.
namespace PaintedImages {

// The image painted for `key`; none when it was never painted or has gone.
std::optional<QImage> find(const QByteArray& key);
// Keeps `image` for `key` (it is shared, not copied).
void keep(const QByteArray& key, const QImage& image);

// One painted item's last paint, on its render thread: an item painted anew within moments of its last
// paint is moving, and its images would not be asked for again.
class LastPaint {
public:
    // Records a paint of `key`; true when the item is moving.
    bool moving(const QByteArray& key);

private:
    QByteArray key_;
    QElapsedTimer painted_;
};

// Paints an item's image into `painter`, whose device is the item's cleared image: the image kept for
// `key` is copied, else `paint` paints it (with the painter's transform and hints) and it is kept. A
// moving item, or a device that is not an image, is painted directly.
void paintThroughCache(QPainter* painter, const QByteArray& key, LastPaint& last,
                       const std::function<void(QPainter*)>& paint);

}  // namespace PaintedImages

}  // namespace sparvel
