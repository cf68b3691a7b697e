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

std::vector<const ReviewItem*> KindItemsModel::sourceItems() const {
    std::vector<const ReviewItem*> items;
    auto kind = itemKindFromRawValue(kind_.toStdString());
    if (!kind) return items;
    for (const ReviewItem& item : model()->itemsOfKind(*kind)) items.push_back(&item);
    return items;
}

int64_t KindItemsModel::sourceBytes() const {
    return model()->bytesForKind(kind_);
}

void KindItemsModel::connectSource(ReviewModel& model) {
    connect(&model, &ReviewModel::itemsByKindChanged, this, &KindItemsModel::refresh);
    connect(&model, &ReviewModel::bytesByKindChanged, this, &ItemListModel::contentsChanged);
}

}  // namespace sparvel
