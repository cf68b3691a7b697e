#pragma once
#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <optional>

// Thumbnails of files as the desktop shows them. The functions read files and may run on any thread.
namespace sparvel::thumbnails {

// The desktop's own cached thumbnail of the file (freedesktop thumbnail cache, x-large then large),
// only while its recorded modification time equals the file's; none otherwise.
std::optional<QImage> cachedThumbnail(const QString& path, const QString& cacheFolder);

// The file drawn at most `size` pixels: an image scaled while it is decoded, or a PDF's first page;
// none for other files and for files that cannot be read.
std::optional<QImage> renderThumbnail(const QString& path, QSize size);

// Page `page` (from 0) of a PDF drawn to fit `size` pixels; none when it cannot be drawn.
std::optional<QImage> renderPdfPage(const QString& path, int page, QSize size);

// The number of pages of a PDF; 0 when it cannot be opened.
int pdfPageCount(const QString& path);

// The cached thumbnail when there is one, else a rendered one.
std::optional<QImage> thumbnail(const QString& path, QSize size, const QString& cacheFolder);

}  // namespace sparvel::thumbnails

namespace sparvel {

// "image://thumbnail/<percent-encoded path>": thumbnails; "image://pdfpage/<page>/<percent-encoded
// path>": one page of a PDF. Drawn on the provider's own threads, never on the main thread. An image
// of no size stands for "nothing to show" (the view shows its placeholder).
class FileImageProvider : public QQuickAsyncImageProvider {
public:
    enum class Kind { thumbnail, pdfPage };
    explicit FileImageProvider(Kind kind);
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    Kind kind_;
    QThreadPool pool_;
    QString cacheFolder_;
};

}  // namespace sparvel
