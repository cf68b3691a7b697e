#include "CreationDate.h"

#include <QFutureWatcher>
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
    // The watcher goes with this object, so an answer that arrives later is dropped.
    auto* watcher = new QFutureWatcher<std::optional<QDateTime>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        std::optional<QDateTime> date = watcher->result();
        watcher->deleteLater();
        // A newer path may have been set meanwhile; only its own answer counts.
        if (generation != generation_) return;
        created_ = date ? QVariant(*date) : QVariant();
        loading_ = false;
        emit createdChanged();
    });
    watcher->setFuture(QtConcurrent::run([path] { return filefacts::creationDate(path); }));
}

}  // namespace sparvel
