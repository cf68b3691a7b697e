#pragma once
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "FixtureTree.h"

namespace sparvel::testing {

// What the view tests need from C++: fresh models and fixture home folders. A new home replaces the
// previous one (HOME and XDG_DATA_HOME point into it); the per-user cache, temporary and settings
// folders are one private fixture for the whole run.
class AppTestSupport : public QObject {
    Q_OBJECT

public:
    explicit AppTestSupport(QObject* parent = nullptr);
    ~AppTestSupport() override;

    // Points the process's per-user folders at a private fixture; call before any scan.
    static void useFixtureSystemFolders();

    // A fresh model, owned by this object.
    Q_INVOKABLE QObject* newModel();

    // A home folder for the next scan: "empty" (nothing to find); "one" (one old log); "many" (1,234 old
    // logs); "mixed" (caches, an installer, a large file, a Trash item and an old log); "linked" (one
    // old log and a standard folder that is a link). Returns its path.
    Q_INVOKABLE QString makeHome(const QString& flavour);

    // While on, every directory listing takes a fifth of a second longer, so a scan stays running.
    Q_INVOKABLE void setSlowListings(bool slow);

    // Sets `busy` of a model from newModel, as a running removal does.
    Q_INVOKABLE void setBusy(QObject* model, bool busy);

private:
    std::vector<std::unique_ptr<FixtureTree>> homes_;
};

}  // namespace sparvel::testing
