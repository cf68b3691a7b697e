#pragma once
#include <QByteArray>
#include <QImage>
#include <optional>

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

}  // namespace PaintedImages

}  // namespace sparvel
