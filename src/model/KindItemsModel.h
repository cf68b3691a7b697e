#pragma once
#include "ItemListModel.h"

namespace sparvel {

// The items of one kind, for the kind screen's item rows and its header:
// `kind` is the kind's raw value; rows follow the model's itemsByKind entry
// (empty when the kind has none) and `bytes` its bytesByKind entry.
class KindItemsModel : public sparvel::ItemListModel {  // qualified, so the QML type information names its base
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)

public:
    explicit KindItemsModel(QObject* parent = nullptr);

    const QString& kind() const { return kind_; }
    void setKind(const QString& kind);

signals:
    void kindChanged();

protected:
    const ItemList& sourceItems() override;
    int64_t sourceBytes() const override;
    void connectSource(ReviewModel& model) override;

private:
    QString kind_;
};

}  // namespace sparvel
