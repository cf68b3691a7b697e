#include "ItemListModel.h"

#include <QDateTime>
#include <QStringList>
#include <utility>

#include "QtValues.h"
#include "ReviewModel.h"
#include "ThreadHandOff.h"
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
    // The rows' keys view the old items until the new rows replace them.
    std::shared_ptr<const ItemList> previousItems = std::exchange(keptItems_, {});
    ItemList previousApart = std::exchange(keptApart_, {});
    source_.clear();
    if (model_) {
        const ItemList& items = sourceItems();
        keptItems_ = model_->itemsByID().sharedItems();
        source_.reserve(items.size());
        for (const ItemRef& item : items) source_.push_back({item.get(), std::nullopt, false});
        reposition();
        // Only items that are not in the lookup's list, the very same object, need a reference of their own.
        const ItemList& all = *keptItems_;
        for (size_t i = 0; i < source_.size(); ++i)
            if (!source_[i].position || all[*source_[i].position].get() != source_[i].item) keptApart_.push_back(items[i]);
    }
    sourceReplaced_ = true;
    refilter();
    // Letting go of a whole list of items is work for another thread, as the model does it.
    if (previousItems) releaseOffMainThread(std::move(previousItems));
    if (!previousApart.empty()) releaseOffMainThread(std::move(previousApart));
}

// A list's items are mostly the lookup's own items in the lookup's order, so
// they are found by walking the lookup along with them; only an item not found
// a short step ahead has its id hashed.
void ItemListModel::reposition() {
    constexpr size_t maxStep = 64;
    const ItemsByID& lookup = model_->itemsByID();
    const ItemList& all = lookup.items();
    // A position whose id an earlier item has answers with that item's position: those are hashed.
    std::vector<bool> repeated;
    if (!lookup.repeatedIDs().empty()) {
        repeated.assign(all.size(), false);
        for (const auto& [position, first] : lookup.repeatedIDs()) repeated[position] = true;
    }
    size_t next = 0;
    for (Source& source : source_) {
        size_t at = next;
        while (at < all.size() && at - next < maxStep && all[at].get() != source.item) ++at;
        if (at < all.size() && all[at].get() == source.item && (repeated.empty() || !repeated[at])) {
            source.position = static_cast<uint32_t>(at);
            source.canRemove = lookup.canRemove(source.position.value());
            next = at + 1;
            continue;
        }
        source.position = model_->positionOf(source.item->id);
        source.canRemove = source.item->canRemove;
        if (source.position && all[*source.position].get() == source.item) next = *source.position + 1;
    }
}

// One walk over the source makes the rows and counts the selection; with an empty query it reads no
// item, only the source's own records and the model's marks.
void ItemListModel::refilter() {
    std::vector<Row> next;
    const std::string query = query_.toStdString();
    const text::StandardSearch search(query);
    if (query.empty()) next.reserve(source_.size());
    int removable = 0, selectedRemovable = 0, selectedAll = 0;
    for (uint32_t i = 0; i < source_.size(); ++i) {
        const Source& source = source_[i];
        const bool isSelected = selected(source);
        selectedAll += isSelected;
        removable += source.canRemove;
        selectedRemovable += source.canRemove && isSelected;
        const ReviewItem* item = source.item;
        if (!query.empty() && !search.foundIn(item->title) && !search.foundIn(item->detail)) continue;
        next.push_back(Row{item, i, isSelected});
    }
    // Over the same source the rows are a filter of it, in its order.
    if (sourceReplaced_) replaceRows(rows_, std::move(next));
    else replaceRowsInOrder(rows_, std::move(next));
    sourceReplaced_ = false;
    setSelectionCounts(removable, selectedRemovable, selectedAll);
    emit contentsChanged();
}

void ItemListModel::followSelection() {
    if (!model_) return;
    std::vector<bool> changed(rows_.size(), false);
    bool any = false;
    for (size_t i = 0; i < rows_.size(); ++i) {
        bool isSelected = selected(source_[rows_[i].order]);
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
        if (!source.canRemove) continue;
        ++removable;
        selectedRemovable += isSelected;
    }
    setSelectionCounts(removable, selectedRemovable, selectedAll);
}

void ItemListModel::setSelectionCounts(int removable, int selectedRemovable, int selectedAll) {
    bool changed =
        removable != removableCount_ || selectedRemovable != selectedRemovable_ || selectedAll != selectedCount_;
    removableCount_ = removable;
    selectedRemovable_ = selectedRemovable;
    selectedCount_ = selectedAll;
    if (changed) emit selectionStateChanged();
}

void ItemListModel::setAllSelected(bool selected) {
    if (!model_) return;
    std::vector<ReviewModel::PlacedID> ids;
    ids.reserve(source_.size());
    for (const Source& source : source_)
        if (source.canRemove) ids.push_back({&source.item->id, source.position});
    model_->setSelected(ids, selected);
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
