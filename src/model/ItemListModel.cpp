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
        // The positions in the lookup change with it; the rows follow their own source's signal.
        connect(model_, &ReviewModel::itemsByIDChanged, this, &ItemListModel::reposition);
        connect(model_, &ReviewModel::selectionChanged, this, &ItemListModel::followSelection);
    }
    emit modelChanged();
    refresh();
}

void ItemListModel::setQuery(const QString& query) {
    if (query_ == query) return;
    query_ = query;
    emit queryChanged();
    refilter();
}

qint64 ItemListModel::bytes() const {
    return model_ ? sourceBytes() : 0;
}

bool ItemListModel::selected(const Source& source) const {
    if (!model_) return false;
    return source.position ? model_->isSelectedAt(*source.position) : model_->isSelected(source.item->id);
}

void ItemListModel::refresh() {
    source_.clear();
    if (model_)
        for (ItemRef& item : sourceItems()) {
            auto position = model_->positionOf(item->id);
            source_.push_back({std::move(item), position});
        }
    refilter();
}

void ItemListModel::reposition() {
    for (Source& source : source_) source.position = model_->positionOf(source.item->id);
}

void ItemListModel::refilter() {
    std::vector<Row> next;
    std::vector<uint32_t> rowSources;
    const std::string query = query_.toStdString();
    const text::StandardSearch search(query);
    for (uint32_t i = 0; i < source_.size(); ++i) {
        const ItemRef& item = source_[i].item;
        if (!query.empty() && !search.foundIn(item->title) && !search.foundIn(item->detail)) continue;
        next.push_back(Row{item->id, item, selected(source_[i])});
        rowSources.push_back(i);
    }
    // Rows read their source while they are replaced, so the new indexes go in first.
    rowSources_ = std::move(rowSources);
    replaceRows(rows_, std::move(next));
    countSelection();
    emit contentsChanged();
}

void ItemListModel::followSelection() {
    if (!model_) return;
    std::vector<bool> changed(rows_.size(), false);
    bool any = false;
    for (size_t i = 0; i < rows_.size(); ++i) {
        bool isSelected = selected(source_[rowSources_[i]]);
        if (isSelected == rows_[i].selected) continue;
        rows_[i].selected = isSelected;
        changed[i] = any = true;
    }
    if (any) announceRows(changed, {static_cast<int>(Role::selected)});
    countSelection();
}

void ItemListModel::countSelection() {
    int removable = 0, selectedRemovable = 0, selectedAll = 0;
    for (const Source& source : source_) {
        bool isSelected = selected(source);
        selectedAll += isSelected;
        if (!source.item->canRemove) continue;
        ++removable;
        selectedRemovable += isSelected;
    }
    bool changed =
        removable != removableCount_ || selectedRemovable != selectedRemovable_ || selectedAll != selectedCount_;
    removableCount_ = removable;
    selectedRemovable_ = selectedRemovable;
    selectedCount_ = selectedAll;
    if (changed) emit selectionStateChanged();
}

void ItemListModel::setAllSelected(bool selected) {
    if (!model_) return;
    ItemList items;
    items.reserve(source_.size());
    for (const Source& source : source_) items.push_back(source.item);
    model_->setSelected(items, selected);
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
