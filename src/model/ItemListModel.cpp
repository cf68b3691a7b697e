#include "ItemListModel.h"

#include <QDateTime>
#include <QStringList>

#include "QtValues.h"
#include "ReviewModel.h"
#include "UnicodeText.h"

namespace sparvel {
namespace {

// The facts in which `item` differs from `newest`; none for the newest itself.
QStringList differencesFrom(const ReviewItem& item, const ReviewItem& newest) {
    if (&item == &newest || item.id == newest.id) return {};
    QStringList facts;
    if (item.title != newest.title) facts.append(QStringLiteral("name"));
    if (item.detail != newest.detail) facts.append(QStringLiteral("folder"));
    if (item.bytes != newest.bytes) facts.append(QStringLiteral("size"));
    facts.append(QStringLiteral("modified"));
    return facts;
}

}  // namespace

ItemListModel::ItemListModel(QObject* parent) : KeyedListModel(parent) {}

void ItemListModel::setModel(ReviewModel* model) {
    if (model_ == model) return;
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model_) {
        connectSource(*model_);
        connect(model_, &ReviewModel::selectionChanged, this, &ItemListModel::followSelection);
    }
    emit modelChanged();
    refresh();
}

void ItemListModel::setQuery(const QString& query) {
    if (query_ == query) return;
    query_ = query;
    emit queryChanged();
    refresh();
}

qint64 ItemListModel::bytes() const {
    return model_ ? sourceBytes() : 0;
}

void ItemListModel::refresh() {
    source_ = model_ ? sourceItems() : ItemList{};
    std::vector<Row> next;
    const std::string query = query_.toStdString();
    const text::StandardSearch search(query);
    for (const ItemRef& item : source_) {
        if (!query.empty() && !search.foundIn(item->title) && !search.foundIn(item->detail)) continue;
        next.push_back(Row{item->id, item, model_->isSelected(item->id)});
    }
    replaceRows(rows_, std::move(next));
    countSelection();
    emit contentsChanged();
}

void ItemListModel::followSelection() {
    if (!model_) return;
    std::vector<bool> changed(rows_.size(), false);
    bool any = false;
    for (size_t i = 0; i < rows_.size(); ++i) {
        bool selected = model_->isSelected(rows_[i].key);
        if (selected == rows_[i].selected) continue;
        rows_[i].selected = selected;
        changed[i] = any = true;
    }
    if (any) announceRows(changed, {static_cast<int>(Role::selected)});
    countSelection();
}

void ItemListModel::countSelection() {
    int removable = 0, selectedRemovable = 0, selected = 0;
    for (const ItemRef& item : source_) {
        bool isSelected = model_ && model_->isSelected(item->id);
        selected += isSelected;
        if (!item->canRemove) continue;
        ++removable;
        selectedRemovable += isSelected;
    }
    bool changed = removable != removableCount_ || selectedRemovable != selectedRemovable_ || selected != selectedCount_;
    removableCount_ = removable;
    selectedRemovable_ = selectedRemovable;
    selectedCount_ = selected;
    if (changed) emit selectionStateChanged();
}

void ItemListModel::setAllSelected(bool selected) {
    if (model_) model_->setSelected(source_, selected);
}

void ItemListModel::toggle(int row) {
    if (model_ && row >= 0 && row < rowCount()) model_->toggle(*rows_[static_cast<size_t>(row)].item);
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Row& row = rows_[static_cast<size_t>(index.row())];
    const ReviewItem& item = *row.item;
    switch (static_cast<Role>(role)) {
        case Role::itemID: return qt::string(item.id);
        case Role::kind: return qt::string(rawValue(item.kind));
        case Role::title: return qt::string(item.title);
        case Role::detail: return qt::string(item.detail);
        case Role::bytes: return QVariant::fromValue<qint64>(item.bytes);
        case Role::sharedBytes: return QVariant::fromValue<qint64>(item.sharedBytes);
        case Role::date: return qt::dateTime(item.date);
        case Role::canRemove: return item.canRemove;
        case Role::selected: return row.selected;
        case Role::estimated: return isEstimated(item.kind);
        case Role::path: return item.filePath() ? qt::string(*item.filePath()) : QString();
        case Role::newest: {
            const ReviewItem* newest = newestItem();
            return newest && newest->id == item.id;
        }
        case Role::differences: {
            const ReviewItem* newest = newestItem();
            return newest ? differencesFrom(item, *newest) : QStringList();
        }
    }
    return {};
}

QHash<int, QByteArray> ItemListModel::roleNames() const {
    return roleNamesOf<Role>();
}

}  // namespace sparvel
