#include "PreviewContent.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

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
            bool more = bytes->size() > textLimit;
            return {QStringLiteral("text"), QString::fromUtf8(bytes->left(textLimit)), more};
        }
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
    int generation = ++generation_;
    kind_ = path.isEmpty() ? QStringLiteral("other") : QString();
    text_.clear();
    truncated_ = false;
    pageCount_ = 0;
    emit loaded();
    if (path.isEmpty()) return;
    // The watcher goes with this object, so an answer that arrives later is dropped.
    auto* watcher = new QFutureWatcher<Answer>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        Answer answer = watcher->result();
        watcher->deleteLater();
        if (generation != generation_) return;
        kind_ = answer.kind;
        text_ = answer.text;
        truncated_ = answer.truncated;
        pageCount_ = answer.pageCount;
        emit loaded();
    });
    watcher->setFuture(QtConcurrent::run(&PreviewContent::read, path));
}

}  // namespace sparvel
