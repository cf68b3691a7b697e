#include "CreationDate.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include "FileFacts.h"

namespace sparvel {

CreationDate::CreationDate(QObject* parent) : QObject(parent) {}

void CreationDate::setPath(const QString& path) {
    if (path == path_) return;
    path_ = path;
    emit pathChanged();
    int generation = ++generation_;
    created_ = QVariant();
    loading_ = !path.isEmpty();
    emit createdChanged();
    if (path.isEmpty()) return;
    QPointer<CreationDate> self(this);
    QtConcurrent::run([path] { return filefacts::creationDate(path); })
        .then(this, [self, generation](std::optional<QDateTime> date) {
            // A newer path may have been set meanwhile; only its own answer counts.
            if (!self || generation != self->generation_) return;
            self->created_ = date ? QVariant(*date) : QVariant();
            self->loading_ = false;
            emit self->createdChanged();
        });
}

}  // namespace sparvel
