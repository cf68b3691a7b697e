/*
 * Clears the date as soon as the path changes, then fills it from a background lookup.
 */
#include "CreationDate.h"

#include "FileFacts.h"

namespace sparvel {

CreationDate::CreationDate(QObject* parent) : QObject(parent) {}

void CreationDate::setPath(const QString& path) {
    if (path == path_) return;
    path_ = path;
    emit pathChanged();
    created_ = QVariant();
    loading_ = !path.isEmpty();
    emit createdChanged();
    if (path.isEmpty()) {
        // No new request follows here to supersede a running one, so its answer must be dropped
        // explicitly.
        answer_.forget();
        return;
    }
    answer_.request(
        this, [path] { return filefacts::creationDate(path); },
        [this](const std::optional<QDateTime>& date) {
            created_ = date ? QVariant(*date) : QVariant();
            loading_ = false;
            emit createdChanged();
        });
}

}  // namespace sparvel
