/*
 * Sorts a file into a preview kind and loads what that kind needs on a worker thread. A path
 * change first publishes a cleared state, then the finished answer replaces all fields together
 * before one signal, so a view never sees a mix of two files.
 */
#include "PreviewContent.h"

#include "FileFacts.h"
#include "Thumbnails.h"

namespace sparvel {

PreviewContent::PreviewContent(QObject* parent) : QObject(parent) {}

PreviewContent::Answer PreviewContent::read(const QString& path) {
    switch (filefacts::previewKind(path)) {
    case filefacts::PreviewKind::image:
        return {QStringLiteral("image"), {}, false};
    case filefacts::PreviewKind::pdf:
        return {QStringLiteral("pdf"), {}, false, thumbnails::pdfPageCount(path)};
    case filefacts::PreviewKind::text:
        // One byte past the limit tells whether the file goes on.
        if (auto bytes = filefacts::readPrefix(path, textLimit + 1)) {
            // A file of exactly 262144 bytes gives false; one byte more gives true.
            bool more = bytes->size() > textLimit;
            return {QStringLiteral("text"), QString::fromUtf8(bytes->left(textLimit)), more};
        }
        // A text file that cannot be read is shown as "other".
        return {QStringLiteral("other"), {}, false};
    case filefacts::PreviewKind::other:
        break;
    }
    return {QStringLiteral("other"), {}, false};
}

void PreviewContent::setPath(const QString& path) {
    if (path == path_) return;
    path_ = path;
    emit pathChanged();
    kind_ = path.isEmpty() ? QStringLiteral("other") : QString();
    text_.clear();
    truncated_ = false;
    pageCount_ = 0;
    emit loaded();
    if (path.isEmpty()) {
        answer_.forget();
        return;
    }
    // `read` is static and the path is captured by value, so the worker touches no member of this
    // object.
    answer_.request(
        this, [path] { return read(path); },
        [this](Answer answer) {
            kind_ = std::move(answer.kind);
            text_ = std::move(answer.text);
            truncated_ = answer.truncated;
            pageCount_ = answer.pageCount;
            emit loaded();
        });
}

}  // namespace sparvel
