/*
 * Finds or draws small pictures of files and hands them to QML without blocking the caller. A
 * request is parsed into a closure that owns copies of all it needs; the provider's pool runs it,
 * and the response then signals that its image is ready. For a thumbnail the desktop's cache is
 * tried first and the file is decoded only when that yields nothing. PDF pages skip the cache and
 * are always rendered. The drawing functions share no state, since each call opens its own reader
 * or document.
 */
#include "Thumbnails.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPdfDocument>
#include <QRunnable>
#include <QUrl>
#include <atomic>
#include <functional>
#include <sys/stat.h>

#include "UserFolders.h"

namespace sparvel::thumbnails {

namespace {

// The cache's file name: the MD5 of the file's URI in hexadecimal, ".png".
QString cacheName(const QString& path) {
    QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

// Whole seconds, because the cache records the time that way and the two are compared for
// equality. stat follows links, so a link gives its target's time.
std::optional<qint64> modificationSeconds(const QString& path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return static_cast<qint64>(status.st_mtim.tv_sec);
}

std::optional<QImage> renderImage(const QString& path, QSize size) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize full = reader.size();
    // The size comes from the header, before decoding, so a large picture need not be decoded in
    // full. For a request of 460 x 300, 4000 x 3000 becomes 400 x 300, while 100 x 50 would grow
    // to 460 x 230 and is held at 100 x 50.
    if (full.isValid()) reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatio).boundedTo(full));
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

// Decides by the first five bytes, not by the file's extension. A shorter file gives fewer bytes
// and so does not match.
bool isPdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    bool pdf = file.read(5) == "%PDF-";
    file.close();
    return pdf;
}

}  // namespace

std::optional<QImage> renderPdfPage(const QString& path, int page, QSize size) {
    QPdfDocument document;
    // The order matters: the page count is known only once the document has loaded. A
    // password-protected file counts as a load error here.
    if (document.load(path) != QPdfDocument::Error::None || page < 0 || page >= document.pageCount())
        return std::nullopt;
    QSizeF points = document.pagePointSize(page);
    std::optional<QImage> image;
    if (!points.isEmpty()) {
        // A page of 612 x 792 points asked for at 460 x 300 is drawn at 232 x 300. Unlike images,
        // small pages are enlarged to fit.
        QImage drawn = document.render(page, points.scaled(size, Qt::KeepAspectRatio).toSize());
        if (!drawn.isNull()) image = drawn;
    }
    document.close();
    return image;
}

int pdfPageCount(const QString& path) {
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None) return 0;
    int count = document.pageCount();
    document.close();
    return count;
}

std::optional<QImage> cachedThumbnail(const QString& path, const QString& cacheFolder) {
    if (cacheFolder.isEmpty()) return std::nullopt;
    std::optional<qint64> modified = modificationSeconds(path);
    if (!modified) return std::nullopt;
    QString name = cacheName(path);
    // The larger size is preferred. An entry that is missing, damaged or out of date does not end
    // the search; the next folder is tried.
    for (const char* folder : {"x-large", "large"}) {
        QString file = cacheFolder + QStringLiteral("/thumbnails/") + QLatin1String(folder) + QLatin1Char('/') + name;
        if (!QFileInfo::exists(file)) continue;
        QImageReader reader(file, "png");
        QImage image = reader.read();
        if (image.isNull()) continue;
        bool ok = false;
        qint64 recorded = image.text(QStringLiteral("Thumb::MTime")).toLongLong(&ok);
        // A missing or non-numeric time leaves ok false. Without that test it would read as 0 and
        // match a file whose time is 0.
        if (ok && recorded == *modified) return image;
    }
    return std::nullopt;
}

// The PDF check runs only for files that no image reader accepts.
std::optional<QImage> renderThumbnail(const QString& path, QSize size) {
    if (QImageReader(path).canRead()) return renderImage(path, size);
    return isPdf(path) ? renderPdfPage(path, 0, size) : std::nullopt;
}

// A cached picture is returned at the size it was stored with; `size` applies only to rendering.
std::optional<QImage> thumbnail(const QString& path, QSize size, const QString& cacheFolder) {
    if (auto cached = cachedThumbnail(path, cacheFolder)) return cached;
    return renderThumbnail(path, size);
}

}  // namespace sparvel::thumbnails

namespace sparvel {

namespace {

// Is both the pool's job and the engine's response. The engine deletes it after finished(), so the
// pool must not, hence setAutoDelete(false). image_ is written before finished() is emitted and
// read by textureFactory() afterwards.
class FileImageResponse : public QQuickImageResponse, public QRunnable {
public:
    using Draw = std::function<std::optional<QImage>()>;
    explicit FileImageResponse(Draw draw) : draw_(std::move(draw)) { setAutoDelete(false); }

    QQuickTextureFactory* textureFactory() const override {
        return QQuickTextureFactory::textureFactoryForImage(image_);
    }
    void cancel() override { cancelled_ = true; }

    void run() override {
        // Cancelling only spares a draw that has not begun; one under way runs to its end.
        // finished() is emitted either way, because the engine waits for it before it lets go of
        // the response.
        if (!cancelled_) image_ = draw_().value_or(QImage());
        emit finished();
    }

private:
    Draw draw_;
    QImage image_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace

// The cache folder is looked up once. If there is none the string stays empty, and cachedThumbnail
// then finds nothing. With two threads at most two files are drawn at a time and further requests
// wait in the pool.
FileImageProvider::FileImageProvider(Kind kind)
    : kind_(kind), cacheFolder_(QString::fromStdString(resolveUserCacheFolder().value_or(std::string()))) {
    pool_.setMaxThreadCount(2);
}

QQuickImageResponse* FileImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize) {
    // A request that gives only one side, such as 100 x 0, counts as having no size and gets the
    // default.
    QSize size = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(460, 300);
    FileImageResponse::Draw draw;
    if (kind_ == Kind::thumbnail) {
        // Everything is captured by value, as the closure runs on a pool thread after this call's
        // arguments may be gone.
        draw = [path = QUrl::fromPercentEncoding(id.toUtf8()), size, cache = cacheFolder_] {
            return thumbnails::thumbnail(path, size, cache);
        };
    } else {
        // Splits before decoding: "2/%2Fa.pdf" gives page 2 and then the path "/a.pdf".
        qsizetype slash = id.indexOf(QLatin1Char('/'));
        int page = id.left(slash).toInt();
        draw = [path = QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8()), page, size] {
            return thumbnails::renderPdfPage(path, page, size);
        };
    }
    auto* response = new FileImageResponse(std::move(draw));
    pool_.start(response);
    return response;
}

}  // namespace sparvel
