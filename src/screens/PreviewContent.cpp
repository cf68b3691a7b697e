#include "PreviewContent.h"

#include <QPointer>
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
    QPointer<PreviewContent> self(this);
    QtConcurrent::run(&PreviewContent::read, path).then(this, [self, generation](Answer answer) {
        if (!self || generation != self->generation_) return;
        self->kind_ = answer.kind;
        self->text_ = answer.text;
        self->truncated_ = answer.truncated;
        self->pageCount_ = answer.pageCount;
        emit self->loaded();
    });
}

}  // namespace sparvel
