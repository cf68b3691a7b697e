#pragma once
#include <QPointer>
#include <QString>

#include "KeyedListModel.h"
#include "ReviewItem.h"

namespace sparvel {

class ReviewModel;

// The groups of one kind, for the kind screen's group rows: `kind` is the
// kind's raw value; rows follow the model's groupsByKind entry in its order,
// narrowed by `query` (a group stays when its name, or the detail of one of
// its items, contains the query, ignoring case and diacritics; an empty query
// keeps every group). `totalCount` counts the kind's groups whatever the query.
class KindGroupsModel : public sparvel::KeyedListModel {  // qualified, so the QML type information names its base
    Q_OBJECT
    Q_MOC_INCLUDE("ReviewModel.h")
    QML_ELEMENT
    Q_PROPERTY(sparvel::ReviewModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY contentsChanged)

public:
    enum class Role {
        groupID = Qt::UserRole + 1,  // the group's id (the navigation value of its row)
        kind,                        // the kind's raw value
        name,
        bytes,
        itemCount,
        isCopyGroup,  // duplicates or versions
        oldestDate,   // the earliest item date
        newestDate,   // the latest item date
        folderCount,  // the number of distinct item details
        paths,        // the items' file paths in item order, items without a file left out
    };
    Q_ENUM(Role)

    explicit KindGroupsModel(QObject* parent = nullptr);

    ReviewModel* model() const { return model_; }
    void setModel(ReviewModel* model);
    const QString& kind() const { return kind_; }
    void setKind(const QString& kind);
    const QString& query() const { return query_; }
    void setQuery(const QString& query);
    int totalCount() const { return totalCount_; }

    // "Keep Newest in Each": selectAllButNewest for every group of the kind, in order (the query plays no part).
    Q_INVOKABLE void selectAllButNewestInEach();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void modelChanged();
    void kindChanged();
    void queryChanged();
    void contentsChanged();

private:
    struct Row {
        std::string key;
        ItemGroup group;  // shares its items with the model
    };

    void refresh();

    QPointer<ReviewModel> model_;
    QString kind_;
    QString query_;
    int totalCount_ = 0;
    std::vector<Row> rows_;
};

}  // namespace sparvel
