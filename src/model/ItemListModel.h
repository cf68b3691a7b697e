#pragma once
#include <QPointer>
#include <QString>
#include <cstdint>
#include <vector>

#include "KeyedListModel.h"
#include "ReviewItem.h"

namespace sparvel {

class ReviewModel;

// Rows of review items for a list screen, one row per item in the model's
// order, narrowed by `query` (the search rule: title or detail contains the
// query, ignoring case and diacritics; an empty query keeps every item). The
// `selected` role follows the model's selection row by row; new results
// replace the rows by item id. The header values (`totalCount`, `bytes`,
// `removableCount`, `allSelected`, `selectedCount`) cover every item of the
// source, whatever the query. Subclasses choose the source: a kind's items or
// a group's items.
class ItemListModel : public sparvel::KeyedListModel {  // qualified, so the QML type information names its base
    Q_OBJECT
    Q_MOC_INCLUDE("ReviewModel.h")
    QML_ANONYMOUS
    Q_PROPERTY(sparvel::ReviewModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY contentsChanged)
    Q_PROPERTY(qint64 bytes READ bytes NOTIFY contentsChanged)
    Q_PROPERTY(int removableCount READ removableCount NOTIFY contentsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionStateChanged)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY selectionStateChanged)

public:
    enum class Role {
        itemID = Qt::UserRole + 1,  // the item's id
        kind,                       // the kind's raw value
        title,
        detail,
        bytes,
        sharedBytes,
        date,         // modification date
        canRemove,
        selected,     // the model's selection holds the item's id
        estimated,    // the item's kind is an estimated kind
        path,         // the item's file path; "" when it has none
        newest,       // the first item with the latest date of its group (group lists only)
        differences,  // facts that differ from the group's newest item: "name", "folder", "size", "modified"
    };
    Q_ENUM(Role)

    explicit ItemListModel(QObject* parent = nullptr);

    ReviewModel* model() const { return model_; }
    void setModel(ReviewModel* model);
    const QString& query() const { return query_; }
    void setQuery(const QString& query);
    int totalCount() const { return static_cast<int>(source_.size()); }
    qint64 bytes() const;
    int removableCount() const { return removableCount_; }
    int selectedCount() const { return selectedCount_; }
    bool allSelected() const { return removableCount_ > 0 && selectedRemovable_ == removableCount_; }

    // Selects every removable item of the source, or deselects them all (the query plays no part).
    Q_INVOKABLE void setAllSelected(bool selected);
    // Toggles the item of one row (nothing for an item that cannot be removed).
    Q_INVOKABLE void toggle(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void modelChanged();
    void queryChanged();
    void contentsChanged();
    void selectionStateChanged();

protected:
    // The source's items in their order (valid until the next call).
    virtual const ItemList& sourceItems() = 0;
    // The source's byte total.
    virtual int64_t sourceBytes() const = 0;
    // The item the `newest` and `differences` roles compare with; none for a kind's list.
    virtual const ReviewItem* newestItem() const { return nullptr; }
    // Connects the model's signals after which the source is read again.
    virtual void connectSource(ReviewModel& model) = 0;
    // Reads the source again and replaces the rows.
    void refresh();
    // Applies the query to the source again.
    void refilter();

private:
    // A row views its item, which the source's keepers hold (the previous
    // ones while new rows replace the rows made from them).
    struct Row {
        const ReviewItem* item = nullptr;
        uint32_t order = 0;  // the row's index in source_
        bool selected = false;

        // Read only where rows are matched with earlier ones, so a fresh list never reads its items.
        std::string_view key() const { return item->id; }
    };
    // One item of the source and where its id stands in the model's lookup.
    struct Source {
        const ReviewItem* item = nullptr;  // kept alive by keptItems_ or keptApart_
        std::optional<uint32_t> position;
        bool canRemove = false;
    };

    bool selected(const Source& source) const;

    // Finds where each source's id stands in the model's lookup, as positionOf answers.
    void reposition();
    void followSelection();
    void countSelection();
    // Takes the counts of a walk over the source, announcing a change.
    void setSelectionCounts(int removable, int selectedRemovable, int selectedAll);

    QPointer<ReviewModel> model_;
    QString query_;
    // The lookup's list of every item when the source was read, which holds the source's items (one
    // reference for them all), and the few source items that list does not hold.
    std::shared_ptr<const ItemList> keptItems_;
    ItemList keptApart_;
    std::vector<Source> source_;
    bool sourceReplaced_ = false;  // source_ changed since the rows were made from it
    std::vector<Row> rows_;
    int removableCount_ = 0;
    int selectedRemovable_ = 0;
    int selectedCount_ = 0;
};

}  // namespace sparvel
