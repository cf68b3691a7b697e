/*
 * Supplies the item list base with one kind's items and byte total, read from the review model
 * when asked. A change of kind or of the items refreshes the rows, while a change of bytes only
 * emits contentsChanged.
 */
#include "KindItemsModel.h"

#include "ReviewModel.h"

namespace sparvel {

KindItemsModel::KindItemsModel(QObject* parent) : ItemListModel(parent) {}

void KindItemsModel::setKind(const QString& kind) {
    if (kind_ == kind) return;
    kind_ = kind;
    emit kindChanged();
    refresh();
}

const ItemList& KindItemsModel::sourceItems() {
    // Static, because the caller gets a reference that must outlive this call.
    static const ItemList none;
    auto kind = itemKindFromRawValue(kind_.toStdString());
    return kind ? model()->itemsOfKind(*kind) : none;
}

int64_t KindItemsModel::sourceBytes() const {
    return model()->bytesForKind(kind_);
}

void KindItemsModel::connectSource(ReviewModel& model) {
    connect(&model, &ReviewModel::itemsByKindChanged, this, &KindItemsModel::refresh);
    connect(&model, &ReviewModel::bytesByKindChanged, this, &ItemListModel::contentsChanged);
}

}  // namespace sparvel
