#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// What the compare cards and the preview read of a file on disk. Each call does its own input and
// output and may run on any thread.
namespace sparvel::filefacts {

// The file's birth time (statx STATX_BTIME, links not followed); none when the file is gone or its
// file system does not report one.
std::optional<QDateTime> creationDate(const QString& path);

// How the preview shows a file.
enum class PreviewKind { image, pdf, text, other };
PreviewKind previewKind(const QString& path);

// At most `limit` bytes from the start of the file; none when it cannot be opened or read.
std::optional<QByteArray> readPrefix(const QString& path, qint64 limit);

// Shows the file selected in the desktop's file manager (org.freedesktop.FileManager1.ShowItems over
// the session bus), else opens its parent folder with the default handler. Returns at once; must be
// called on the main thread.
void revealInFileManager(const QString& path);

}  // namespace sparvel::filefacts
