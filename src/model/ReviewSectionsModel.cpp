/*
 * Turns the current selection of a ReviewModel into rows for QML, one per kind, plus a few
 * sheet-wide values. Selection and item changes both lead to refresh, which rebuilds everything
 * from the model's cached summary and hands the new rows to replaceRows. The keep calls don't
 * touch the rows themselves: they deselect in the model, and its change signal brings the result
 * back through refresh.
 */
#include "ReviewSectionsModel.h"

#include <QVariantMap>
#include <map>

#include "ItemTotals.h"
#include "QtValues.h"
#include "ReviewModel.h"

namespace sparvel {
namespace {

QVariantMap itemMap(const ReviewItem& item) {
    return {
        {QStringLiteral("itemID"), qt::string(item.id)},
        {QStringLiteral("title"), qt::string(item.title)},
        {QStringLiteral("detail"), qt::string(item.detail)},
        {QStringLiteral("bytes"), QVariant::fromValue<qint64>(item.bytes)},
        {QStringLiteral("estimated"), isEstimated(item.kind)},
    };
}

}  // namespace

ReviewSectionsModel::ReviewSectionsModel(QObject* parent) : KeyedListModel(parent) {}

void ReviewSectionsModel::setModel(ReviewModel* model) {
    if (model_ == model) return;
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model_) {
        connect(model_, &ReviewModel::selectionChanged, this, &ReviewSectionsModel::refresh);
        // A new item index also outdates the selection summary, so the rows must be rebuilt even
        // when the selected ids stay the same.
        connect(model_, &ReviewModel::itemsByIDChanged, this, &ReviewSectionsModel::refresh);
    }
    emit modelChanged();
    // Also runs for a null model, where refresh finds nothing and so clears the rows and the
    // sheet-wide values.
    refresh();
}

void ReviewSectionsModel::refresh() {
    std::vector<Row> next;
    QStringList names;
    int permanent = 0;
    bool simulators = false;
    if (model_) {
        // The ordered map yields kinds by enum value, which gives the rows their declaration
        // order; within a kind, summary order is kept.
        std::map<ItemKind, std::vector<const ReviewItem*>> byKind;
        for (const ReviewItem* item : model_->selectionSummary().items) byKind[item->kind].push_back(item);
        for (const auto& [kind, items] : byKind) {
            Row row;
            row.key = std::string(rawValue(kind));
            row.itemCount = static_cast<int>(items.size());
            row.estimated = isEstimated(kind);
            row.bytes = ItemTotals::reclaimableBytes(items);
            // With 120 items, 50 become maps and 70 go to restIDs; with 30, all are shown and the
            // rest is empty.
            size_t shown = std::min<size_t>(items.size(), maxItems);
            for (size_t i = 0; i < shown; ++i) row.items.append(itemMap(*items[i]));
            std::vector<const ReviewItem*> rest(items.begin() + static_cast<std::ptrdiff_t>(shown), items.end());
            for (const ReviewItem* item : rest) row.restIDs.push_back(item->id);
            // Computed over the rest as its own set, not as row.bytes minus the bytes of the shown
            // items.
            row.restBytes = ItemTotals::reclaimableBytes(rest);
            next.push_back(std::move(row));
        }
        for (const ItemGroup& group : model_->fullySelectedGroups()) names.append(qt::string(group.name));
        for (const ItemRef& item : model_->selectedPermanentItems()) {
            ++permanent;
            simulators = simulators || item->kind == ItemKind::simulators;
        }
    }
    replaceRows(rows_, std::move(next));
    // Compared before the members are overwritten; the signal follows once all three are stored,
    // so its handlers read matching values.
    bool changed = names != fullySelectedNames_ || permanent != permanentCount_ ||
                   simulators != permanentIncludesSimulators_;
    fullySelectedNames_ = names;
    permanentCount_ = permanent;
    permanentIncludesSimulators_ = simulators;
    if (changed) emit sectionsChanged();
}

void ReviewSectionsModel::keepItem(const QString& itemID) {
    if (model_) model_->deselect({itemID.toStdString()});
}

void ReviewSectionsModel::keepRest(const QString& kind) {
    if (!model_) return;
    for (const Row& row : rows_)
        if (row.key == kind.toStdString()) {
            model_->deselect(row.restIDs);
            // Leave the loop at once: deselecting triggers refresh, which rewrites the rows being
            // iterated.
            return;
        }
}

int ReviewSectionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ReviewSectionsModel::data(const QModelIndex& index, int role) const {
    // Guards the unchecked row access below against invalid or out-of-range indexes.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Row& row = rows_[static_cast<size_t>(index.row())];
    switch (static_cast<Role>(role)) {
        case Role::kind: return qt::string(row.key);
        case Role::itemCount: return row.itemCount;
        case Role::bytes: return row.bytes;
        case Role::estimated: return row.estimated;
        case Role::items: return row.items;
        case Role::restCount: return static_cast<int>(row.restIDs.size());
        case Role::restBytes: return row.restBytes;
    }
    return {};
}

QHash<int, QByteArray> ReviewSectionsModel::roleNames() const {
    return roleNamesOf<Role>();
}

}  // namespace sparvel
