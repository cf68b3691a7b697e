#pragma once
#include <QStringList>

#include "ItemListModel.h"

namespace sparvel {

// The items of one group, looked up by id on every change of the model's
// groups, for the group screen and the compare sheet. `found` is false while
// no group has the id (the screen then shows what it saw last). The rows are
// in the group's order, or newest first (a stable sort by date) when
// `newestFirst` is set, as the compare sheet shows them; the `newest` and
// `differences` roles compare each item with the group's newest item.
class GroupItemsModel : public sparvel::ItemListModel {  // qualified, so the QML type information names its base
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString groupID READ groupID WRITE setGroupID NOTIFY groupIDChanged)
    Q_PROPERTY(bool newestFirst READ newestFirst WRITE setNewestFirst NOTIFY newestFirstChanged)
    Q_PROPERTY(bool found READ found NOTIFY contentsChanged)
    Q_PROPERTY(QString name READ name NOTIFY contentsChanged)
    Q_PROPERTY(QString kind READ kind NOTIFY contentsChanged)  // the group's kind; "" when not found
    Q_PROPERTY(bool isCopyGroup READ isCopyGroup NOTIFY contentsChanged)
    // File paths of the rows' items in row order, items without a file left out (the preview list).
    Q_PROPERTY(QStringList previewPaths READ previewPaths NOTIFY contentsChanged)

public:
    explicit GroupItemsModel(QObject* parent = nullptr);

    const QString& groupID() const { return groupID_; }
    void setGroupID(const QString& id);
    bool newestFirst() const { return newestFirst_; }
    void setNewestFirst(bool value);
    bool found() const { return group() != nullptr; }
    QString name() const;
    QString kind() const;
    bool isCopyGroup() const;
    QStringList previewPaths() const;

    // Deselects the group's newest item and selects the rest.
    Q_INVOKABLE void selectAllButNewest();

signals:
    void groupIDChanged();
    void newestFirstChanged();

protected:
    const ItemList& sourceItems() override;
    int64_t sourceBytes() const override;
    const ReviewItem* newestItem() const override;
    void connectSource(ReviewModel& model) override;

private:
    const ItemGroup* group() const;

    QString groupID_;
    bool newestFirst_ = false;
    ItemList ordered_;  // the group's items in the list's order, as last read
};

}  // namespace sparvel
