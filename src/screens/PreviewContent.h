#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "LatestAnswer.h"

namespace sparvel {

// What the preview shows of a file, read off the main thread whenever `path` changes: `kind` is
// "image", "pdf", "text" or "other" ("" while loading); for text, `text` holds the file's first
// 256 KiB and `truncated` says whether there was more; for a PDF, `pageCount` holds its pages.
class PreviewContent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QString kind READ kind NOTIFY loaded)
    Q_PROPERTY(QString text READ text NOTIFY loaded)
    Q_PROPERTY(bool truncated READ truncated NOTIFY loaded)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY loaded)

public:
    static constexpr qint64 textLimit = 256 * 1024;

    explicit PreviewContent(QObject* parent = nullptr);
    QString path() const { return path_; }
    void setPath(const QString& path);
    QString kind() const { return kind_; }
    QString text() const { return text_; }
    bool truncated() const { return truncated_; }
    int pageCount() const { return pageCount_; }

signals:
    void pathChanged();
    void loaded();

private:
    struct Answer {
        QString kind;
        QString text;
        bool truncated = false;
        int pageCount = 0;
    };
    static Answer read(const QString& path);

    QString path_;
    QString kind_;
    QString text_;
    bool truncated_ = false;
    int pageCount_ = 0;
    LatestAnswer answer_;
};

}  // namespace sparvel
