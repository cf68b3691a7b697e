#pragma once
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include "KeyedListModel.h"
#include "ReviewItem.h"

namespace sparvel {

class ReviewModel;

// The review sheet's sections: one row per kind that has items in the
// selection summary, in declaration order. A row carries the kind's count and
// reclaimable bytes, its first `maxItemsPerKind` items in summary order (each
// a map of itemID, title, detail, bytes, estimated) and the rest's count and
// bytes. The sheet-wide values (`fullySelectedNames`, `permanentCount`,
// `permanentIncludesSimulators`) follow the selection too; the counts and
// bytes of the whole summary are the model's selectionCount, selectionBytes
// and selectionHasEstimates.
class ReviewSectionsModel : public sparvel::KeyedListModel {  // qualified, so the QML type information names its base
    Q_OBJECT
    Q_MOC_INCLUDE("ReviewModel.h")
    QML_ELEMENT
    Q_PROPERTY(sparvel::ReviewModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int maxItemsPerKind READ maxItemsPerKind CONSTANT)
    // Names of the sets of copies whose every copy is selected (fullySelectedGroups), in order.
    Q_PROPERTY(QStringList fullySelectedNames READ fullySelectedNames NOTIFY sectionsChanged)
    // Selected items deleted for good (Trash items and simulators), and whether a simulator is among them.
    Q_PROPERTY(int permanentCount READ permanentCount NOTIFY sectionsChanged)
    Q_PROPERTY(bool permanentIncludesSimulators READ permanentIncludesSimulators NOTIFY sectionsChanged)

public:
    enum class Role {
        kind = Qt::UserRole + 1,  // the kind's raw value
        itemCount,                // the kind's selected items
        bytes,                    // reclaimableBytes of all of them
        estimated,                // the kind is an estimated kind
        items,                    // the first maxItemsPerKind items, as maps
        restCount,                // items after those
        restBytes,                // reclaimableBytes of the rest
    };
    Q_ENUM(Role)

    static constexpr int maxItems = 50;

    explicit ReviewSectionsModel(QObject* parent = nullptr);

    ReviewModel* model() const { return model_; }
    void setModel(ReviewModel* model);
    int maxItemsPerKind() const { return maxItems; }
    const QStringList& fullySelectedNames() const { return fullySelectedNames_; }
    int permanentCount() const { return permanentCount_; }
    bool permanentIncludesSimulators() const { return permanentIncludesSimulators_; }

    // Takes one item out of the selection.
    Q_INVOKABLE void keepItem(const QString& itemID);
    // Takes a kind's items after the first maxItemsPerKind out of the selection, in one write.
    Q_INVOKABLE void keepRest(const QString& kind);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void modelChanged();
    void sectionsChanged();

private:
    struct Row {
        std::string key;
        int itemCount = 0;
        qint64 bytes = 0;
        bool estimated = false;
        QVariantList items;
        std::vector<std::string> restIDs;
        qint64 restBytes = 0;
    };

    void refresh();

    QPointer<ReviewModel> model_;
    std::vector<Row> rows_;
    QStringList fullySelectedNames_;
    int permanentCount_ = 0;
    bool permanentIncludesSimulators_ = false;
};

}  // namespace sparvel
