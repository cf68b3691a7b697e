#include "Thumbnails.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPdfDocument>
#include <QRunnable>
#include <QUrl>
#include <atomic>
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

std::optional<qint64> modificationSeconds(const QString& path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return static_cast<qint64>(status.st_mtim.tv_sec);
}

std::optional<QImage> renderImage(const QString& path, QSize size) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize full = reader.size();
    if (full.isValid()) reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatio).boundedTo(full));
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

std::optional<QImage> renderPdfFirstPage(const QString& path, QSize size) {
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1) return std::nullopt;
    QSizeF page = document.pagePointSize(0);
    if (page.isEmpty()) return std::nullopt;
    QImage image = document.render(0, page.scaled(size, Qt::KeepAspectRatio).toSize());
    document.close();
    if (image.isNull()) return std::nullopt;
    return image;
}

}  // namespace

std::optional<QImage> cachedThumbnail(const QString& path, const QString& cacheFolder) {
    if (cacheFolder.isEmpty()) return std::nullopt;
    std::optional<qint64> modified = modificationSeconds(path);
    if (!modified) return std::nullopt;
    QString name = cacheName(path);
    for (const char* folder : {"x-large", "large"}) {
        QString file = cacheFolder + QStringLiteral("/thumbnails/") + QLatin1String(folder) + QLatin1Char('/') + name;
        if (!QFileInfo::exists(file)) continue;
        QImageReader reader(file, "png");
        QImage image = reader.read();
        if (image.isNull()) continue;
        bool ok = false;
        qint64 recorded = image.text(QStringLiteral("Thumb::MTime")).toLongLong(&ok);
        if (ok && recorded == *modified) return image;
    }
    return std::nullopt;
}

std::optional<QImage> renderThumbnail(const QString& path, QSize size) {
    if (QImageReader(path).canRead()) return renderImage(path, size);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    bool pdf = file.read(5) == "%PDF-";
    file.close();
    return pdf ? renderPdfFirstPage(path, size) : std::nullopt;
}

std::optional<QImage> thumbnail(const QString& path, QSize size, const QString& cacheFolder) {
    if (auto cached = cachedThumbnail(path, cacheFolder)) return cached;
    return renderThumbnail(path, size);
}

}  // namespace sparvel::thumbnails

namespace sparvel {

namespace {

class ThumbnailResponse : public QQuickImageResponse, public QRunnable {
public:
    ThumbnailResponse(QString path, QSize size, QString cacheFolder)
        : path_(std::move(path)), size_(size), cacheFolder_(std::move(cacheFolder)) {
        setAutoDelete(false);
    }

    QQuickTextureFactory* textureFactory() const override {
        return QQuickTextureFactory::textureFactoryForImage(image_);
    }
    void cancel() override { cancelled_ = true; }

    void run() override {
        if (!cancelled_) image_ = thumbnails::thumbnail(path_, size_, cacheFolder_).value_or(QImage());
        emit finished();
    }

private:
    QString path_;
    QSize size_;
    QString cacheFolder_;
    QImage image_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace

ThumbnailProvider::ThumbnailProvider()
    : cacheFolder_(QString::fromStdString(resolveUserCacheFolder().value_or(std::string()))) {
    pool_.setMaxThreadCount(2);
}

QQuickImageResponse* ThumbnailProvider::requestImageResponse(const QString& id, const QSize& requestedSize) {
    QSize size = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(460, 300);
    auto* response = new ThumbnailResponse(QUrl::fromPercentEncoding(id.toUtf8()), size, cacheFolder_);
    pool_.start(response);
    return response;
}

}  // namespace sparvel
