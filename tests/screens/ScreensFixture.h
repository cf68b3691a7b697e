#pragma once
#include <QObject>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

#include "ModelFixture.h"
#include "ReviewModel.h"
#include "ReviewModelTesting.h"

namespace sparvel::testing {

// What the Qt Quick tests of the screens build their models from: models filled with given items
// and groups, a scanned fixture home, fixture files to preview, and checks of the Trash.
class ScreensFixture : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // A model holding `items` and `groups`. An item is a map of id, kind, title, detail, bytes, date
    // (seconds since 1970), canRemove, sharedBytes, path (a demo item's URL) and groupID; a group one
    // of id, kind, name, bytes and itemIDs (in order).
    Q_INVOKABLE sparvel::ReviewModel* model(const QVariantList& items, const QVariantList& groups = {});
    Q_INVOKABLE void setBusy(sparvel::ReviewModel* model, bool busy) { ReviewModelTesting::setBusy(*model, busy); }
    Q_INVOKABLE void setSkipped(sparvel::ReviewModel* model, const QStringList& timedOut, const QStringList& denied,
                                qint64 inaccessible, const QStringList& skippedRoots);
    // Removes the items with these ids from the model, as a removal would (groups pruned to two or more
    // copies for sets, emptied groups dropped).
    Q_INVOKABLE void dropItems(sparvel::ReviewModel* model, const QStringList& ids);

    // A fresh fixture home (HOME points at it) with an installer, a log, a cache folder, two identical
    // copies and a picture and a PDF, and a deep scan of it started on a new model.
    Q_INVOKABLE sparvel::ReviewModel* scanHome();
    Q_INVOKABLE QString homePath(const QString& relative) const;
    Q_INVOKABLE bool exists(const QString& path) const;
    // True when the home trash holds NAME in files/ and an info file whose Path= is `original`.
    Q_INVOKABLE bool trashedWithInfo(const QString& name, const QString& original) const;

    // Fixture files: a picture (red and blue halves), a two-page PDF and a text file.
    Q_INVOKABLE QString imagePath();
    Q_INVOKABLE QString pdfPath();
    Q_INVOKABLE QString textPath();

private:
    FixtureTree& files();

    std::unique_ptr<FixtureHome> home_;
    std::unique_ptr<FixtureTree> files_;
};

}  // namespace sparvel::testing
