/*
 * Answers separate questions about a file on disk with no state shared between calls. The readers
 * report failure as an empty optional, while revealing a file falls back to opening its parent
 * folder.
 */
#include "FileFacts.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QUrl>
#include <fcntl.h>
#include <sys/stat.h>

namespace sparvel::filefacts {

std::optional<QDateTime> creationDate(const QString& path) {
    struct statx status {};
    QByteArray native = QFile::encodeName(path);
    if (statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &status) != 0) return std::nullopt;
    // statx can succeed without a birth time; without this check the zeroed field would read as
    // the start of 1970.
    if (!(status.stx_mask & STATX_BTIME)) return std::nullopt;
    // 5 s and 250,000,000 ns give 5250 ms.
    qint64 ms = static_cast<qint64>(status.stx_btime.tv_sec) * 1000 + status.stx_btime.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(ms);
}

PreviewKind previewKind(const QString& path) {
    QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (type.inherits(QStringLiteral("application/pdf"))) return PreviewKind::pdf;
    // An image type alone is not enough: Qt must also recognise the content. Otherwise the later
    // checks decide, so an SVG without a reader can still show as text.
    if (type.name().startsWith(QStringLiteral("image/")) && !QImageReader::imageFormat(path).isEmpty())
        return PreviewKind::image;
    if (type.inherits(QStringLiteral("text/plain"))) return PreviewKind::text;
    return PreviewKind::other;
}

std::optional<QByteArray> readPrefix(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(limit);
    // An empty file also yields no bytes, so only the error state tells it from a failed read.
    bool failed = bytes.isEmpty() && file.error() != QFileDevice::NoError;
    file.close();
    if (failed) return std::nullopt;
    return bytes;
}

void revealInFileManager(const QString& path) {
    QString parent = QFileInfo(path).absolutePath();
    // Holds its own copy of `parent`, because it may run after this function has returned.
    auto openParent = [parent] { QDesktopServices::openUrl(QUrl::fromLocalFile(parent)); };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openParent();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded())} << QString();
    // Asked without waiting: the file manager may take a while to start.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    // No reply within 5000 ms counts as an error too, and opens the parent folder.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, openParent] {
        if (watcher->isError()) openParent();
        watcher->deleteLater();
    });
}

}  // namespace sparvel::filefacts
