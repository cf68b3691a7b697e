/*
 * Shows the groups of one kind as list rows, narrowed by a search text. A new model, kind or
 * query, or the model's groupsByKindChanged signal, leads to refresh, which builds the whole list
 * of rows afresh and hands it to the keyed base to merge into the rows shown. Each row holds its
 * own ItemGroup, so data answers from the rows and does not ask the model.
 */
#include "KindGroupsModel.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <unordered_set>

#include "QtValues.h"
#include "ReviewModel.h"
#include "UnicodeText.h"

namespace sparvel {
namespace {

// The name is tried first; item details are read only when it does not match, and only up to the
// first hit.
bool keeps(const ItemGroup& group, const text::StandardSearch& search) {
    if (search.foundIn(group.name)) return true;
    return std::any_of(group.items.begin(), group.items.end(),
                       [&search](const ItemRef& item) { return search.foundIn(item->detail); });
}

}  // namespace

KindGroupsModel::KindGroupsModel(QObject* parent) : KeyedListModel(parent) {}

void KindGroupsModel::setModel(ReviewModel* model) {
    if (model_ == model) return;
    // Without this, changes in the old model would go on refreshing the rows.
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model_) connect(model_, &ReviewModel::groupsByKindChanged, this, &KindGroupsModel::refresh);
    emit modelChanged();
    refresh();
}

void KindGroupsModel::setKind(const QString& kind) {
    if (kind_ == kind) return;
    kind_ = kind;
    emit kindChanged();
    refresh();
}

void KindGroupsModel::setQuery(const QString& query) {
    if (query_ == query) return;
    query_ = query;
    emit queryChanged();
    refresh();
}

void KindGroupsModel::refresh() {
    std::vector<Row> next;
    int total = 0;
    // A text that names no kind, like a missing model, leaves `next` empty and the total 0, so the
    // rows shown are cleared.
    auto kind = itemKindFromRawValue(kind_.toStdString());
    if (model_ && kind) {
        const std::string query = query_.toStdString();
        const text::StandardSearch search(query);
        const std::vector<ItemGroup>& groups = model_->groupsOfKind(*kind);
        total = static_cast<int>(groups.size());
        for (const ItemGroup& group : groups)
            if (query.empty() || keeps(group, search)) next.push_back(Row{group.id, group});
    }
    // Set before the rows change, so that a slot run by the row signals already reads the new
    // total.
    totalCount_ = total;
    replaceRows(rows_, std::move(next));
    emit contentsChanged();
}

void KindGroupsModel::selectAllButNewestInEach() {
    auto kind = itemKindFromRawValue(kind_.toStdString());
    if (!model_ || !kind) return;
    for (const ItemGroup& group : model_->groupsOfKind(*kind)) model_->selectAllButNewest(group);
}

int KindGroupsModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant KindGroupsModel::data(const QModelIndex& index, int role) const {
    // Also refuses a row past the end, which keeps the unchecked access to rows_ below in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const ItemGroup& group = rows_[static_cast<size_t>(index.row())].group;
    switch (static_cast<Role>(role)) {
        case Role::groupID: return qt::string(group.id);
        case Role::kind: return qt::string(rawValue(group.kind));
        case Role::name: return qt::string(group.name);
        case Role::bytes: return QVariant::fromValue<qint64>(group.bytes);
        case Role::itemCount: return static_cast<int>(group.items.size());
        case Role::isCopyGroup: return group.isCopyGroup();
        case Role::oldestDate:
        case Role::newestDate: {
            // No items: both are now.
            if (group.items.empty()) return QDateTime::currentDateTimeUtc();
            // One pass finds both ends. On an empty range both iterators would be the end and
            // could not be dereferenced, hence the early return above.
            auto [oldest, newest] = std::minmax_element(
                group.items.begin(), group.items.end(),
                [](const ItemRef& a, const ItemRef& b) { return a->date < b->date; });
            return qt::dateTime(static_cast<Role>(role) == Role::oldestDate ? (*oldest)->date : (*newest)->date);
        }
        case Role::folderCount: {
            // Details count by exact text: a, b, a give 2. Views are enough, as the row's items
            // outlive the set.
            std::unordered_set<std::string_view> folders;
            for (const ItemRef& item : group.items) folders.insert(item->detail);
            return static_cast<int>(folders.size());
        }
        case Role::paths: {
            QStringList paths;
            for (const ItemRef& item : group.items)
                if (const std::string* path = item->filePath()) paths.append(qt::string(*path));
            return paths;
        }
    }
    // Reached for roles outside the enum, such as Qt::DisplayRole.
    return {};
}

QHash<int, QByteArray> KindGroupsModel::roleNames() const {
    return roleNamesOf<Role>();
}

}  // namespace sparvel
