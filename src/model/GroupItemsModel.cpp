/*
 * Serves one review group, found by its id, as list rows plus a few facts about it. The getters
 * look the group up again on each call and keep no pointer to it, so a group that has gone yields
 * empty values. A new id, a new order or the model's groupsByKindChanged signal leads to refresh.
 */
#include "GroupItemsModel.h"

#include <algorithm>

#include "ItemTotals.h"
#include "ReviewModel.h"

namespace sparvel {

GroupItemsModel::GroupItemsModel(QObject* parent) : ItemListModel(parent) {}

void GroupItemsModel::setGroupID(const QString& id) {
    if (groupID_ == id) return;
    groupID_ = id;
    emit groupIDChanged();
    refresh();
}

void GroupItemsModel::setNewestFirst(bool value) {
    if (newestFirst_ == value) return;
    newestFirst_ = value;
    emit newestFirstChanged();
    refresh();
}

const ItemGroup* GroupItemsModel::group() const {
    return model() ? model()->groupWithID(groupID_.toStdString()) : nullptr;
}

QString GroupItemsModel::name() const {
    const ItemGroup* live = group();
    return live ? QString::fromStdString(live->name) : QString();
}

QString GroupItemsModel::kind() const {
    const ItemGroup* live = group();
    return live ? QString::fromStdString(std::string(rawValue(live->kind))) : QString();
}

bool GroupItemsModel::isCopyGroup() const {
    const ItemGroup* live = group();
    return live && live->isCopyGroup();
}

QStringList GroupItemsModel::previewPaths() const {
    QStringList paths;
    // Walks the rows rather than the live group, so the paths come in the order the list has.
    for (int row = 0; row < rowCount(); ++row) {
        QString path = data(index(row), static_cast<int>(Role::path)).toString();
        if (!path.isEmpty()) paths.append(path);
    }
    return paths;
}

void GroupItemsModel::selectAllButNewest() {
    if (const ItemGroup* live = group()) model()->selectAllButNewest(*live);
}

const ItemList& GroupItemsModel::sourceItems() {
    const ItemGroup* live = group();
    // A copy, so the sort leaves the group's own order alone. The returned reference is to this
    // member, which the next call overwrites. Dates 5, 9, 5 become 9, then both 5s in group order.
    ordered_ = live ? live->items : ItemList{};
    if (newestFirst_)
        std::stable_sort(ordered_.begin(), ordered_.end(),
                         [](const ItemRef& a, const ItemRef& b) { return a->date > b->date; });
    return ordered_;
}

int64_t GroupItemsModel::sourceBytes() const {
    const ItemGroup* live = group();
    return live ? live->bytes : 0;
}

const ReviewItem* GroupItemsModel::newestItem() const {
    const ItemGroup* live = group();
    return live ? ItemTotals::newestItem(live->items) : nullptr;
}

void GroupItemsModel::connectSource(ReviewModel& model) {
    connect(&model, &ReviewModel::groupsByKindChanged, this, &GroupItemsModel::refresh);
}

}  // namespace sparvel
