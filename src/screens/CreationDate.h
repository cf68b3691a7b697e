#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "LatestAnswer.h"

namespace sparvel {

// Loads a file's creation date off the main thread whenever `path` changes. `created` is a date, or
// undefined while loading, without a path, or when the file system reports none.
class CreationDate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QVariant created READ created NOTIFY createdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY createdChanged)

public:
    explicit CreationDate(QObject* parent = nullptr);
    QString path() const { return path_; }
    void setPath(const QString& path);
    QVariant created() const { return created_; }
    bool loading() const { return loading_; }

signals:
    void pathChanged();
    void createdChanged();

private:
    QString path_;
    QVariant created_;
    bool loading_ = false;
    LatestAnswer answer_;
};

}  // namespace sparvel
