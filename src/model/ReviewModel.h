#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "CancellationFlag.h"
#include "ContinuousClock.h"
#include "ItemBuilder.h"
#include "ItemSelection.h"
#include "ItemsByID.h"
#include "Mailbox.h"
#include "PreparedItems.h"
#include "ReviewItem.h"
#include "Route.h"
#include "ScanOptions.h"
#include "ScanResult.h"
#include "RemovalRun.h"
#include "ScanTask.h"
#include "TrashCleanup.h"
#include "SelectionRules.h"
#include "TrashEmptier.h"

namespace sparvel {

using ReviewItemList = ItemList;

// The one observable application model. Lives on the main thread; every read,
// write and operation happens there. A setter given a value equal to the
// stored one emits nothing, except the item collections (items, itemsByKind,
// groupsByKind, itemsByID), which always emit. Every write of `selection` or
// `itemsByID` increments selectionGeneration; every write of `itemsByID`
// clears the clutter cache. The model owns its results; it hands out copies.
//
// In QML (module Sparvel.Model) the application's one instance is handed to
// the views; the lists of items and groups are read through the list models
// beside it (KindItemsModel, KindGroupsModel, GroupItemsModel,
// ReviewSectionsModel), the rest through the properties and calls below.
class ReviewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsChanged)
    // Kind raw value → number of items, for the kinds that have items.
    Q_PROPERTY(QVariantMap itemCountsByKind READ itemCountsByKind NOTIFY itemsByKindChanged)
    // Kind raw value → reclaimable bytes, for the kinds that have items.
    Q_PROPERTY(QVariantMap bytesByKind READ bytesByKindMap NOTIFY bytesByKindChanged)
    Q_PROPERTY(qint64 totalBytes READ totalBytes NOTIFY totalBytesChanged)
    Q_PROPERTY(qint64 inaccessible READ inaccessible NOTIFY inaccessibleChanged)
    Q_PROPERTY(QStringList timedOutFolders READ timedOutFolderList NOTIFY timedOutFoldersChanged)
    Q_PROPERTY(QStringList deniedPaths READ deniedPathList NOTIFY deniedPathsChanged)
    Q_PROPERTY(QStringList skippedRoots READ skippedRootList NOTIFY skippedRootsChanged)
    Q_PROPERTY(bool stalled READ stalled NOTIFY stalledChanged)
    Q_PROPERTY(bool trashBlocked READ trashBlocked NOTIFY trashBlockedChanged)
    Q_PROPERTY(QString scannedHome READ scannedHomeText NOTIFY scannedHomeChanged)
    Q_PROPERTY(QString currentLocation READ currentLocationText NOTIFY currentLocationChanged)
    Q_PROPERTY(double elapsed READ elapsedSeconds NOTIFY elapsedChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(qint64 completedScans READ completedScans NOTIFY completedScansChanged)
    // The selected ids as a list: built on every read, so views read the
    // summary values below and the list models' `selected` role instead.
    Q_PROPERTY(QStringList selection READ selectionList WRITE setSelectionList NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString requestedRoute READ requestedRouteText WRITE setRequestedRouteText NOTIFY requestedRouteChanged)
    Q_PROPERTY(QString notice READ noticeText WRITE setNoticeText NOTIFY noticeChanged)
    Q_PROPERTY(QVariant trashToConfirm READ trashToConfirmValue WRITE setTrashToConfirmValue NOTIFY trashToConfirmChanged)
    Q_PROPERTY(bool emptyingTrash READ emptyingTrash NOTIFY emptyingTrashChanged)
    Q_PROPERTY(bool trashHasCleanup READ trashHasCleanup NOTIFY trashHasCleanupChanged)
    Q_PROPERTY(bool includeXcode READ includeXcode WRITE setIncludeXcode NOTIFY includeXcodeChanged)
    Q_PROPERTY(bool deepScan READ deepScan WRITE setDeepScan NOTIFY deepScanChanged)
    Q_PROPERTY(bool maintenanceOnly READ maintenanceOnly WRITE setMaintenanceOnly NOTIFY maintenanceOnlyChanged)
    Q_PROPERTY(QString folder READ folderText NOTIFY folderChanged)
    Q_PROPERTY(QString scopedFolder READ scopedFolderText NOTIFY scopedFolderChanged)
    // Derived values the screens show.
    Q_PROPERTY(QString scopeTitle READ scopeTitleText NOTIFY scopeTitleChanged)
    Q_PROPERTY(QStringList kindsWithItems READ kindsWithItemsNames NOTIFY itemsByKindChanged)
    Q_PROPERTY(bool hasEstimatedItems READ hasEstimatedItems NOTIFY itemsByKindChanged)
    Q_PROPERTY(int selectionCount READ selectionCount NOTIFY selectionChanged)
    Q_PROPERTY(qint64 selectionBytes READ selectionBytes NOTIFY selectionChanged)
    Q_PROPERTY(bool selectionHasEstimates READ selectionHasEstimates NOTIFY selectionChanged)
    Q_PROPERTY(int clutterCount READ clutterCount NOTIFY selectionChanged)
    Q_PROPERTY(qint64 clutterBytes READ clutterBytes NOTIFY selectionChanged)
    Q_PROPERTY(bool clutterSelected READ clutterSelected NOTIFY selectionChanged)
    // The fixed kind lists of the sidebar, the menu and the idle grid (raw values).
    Q_PROPERTY(QStringList standardKinds READ standardKindNames CONSTANT)
    Q_PROPERTY(QStringList deepScanKinds READ deepScanKindNames CONSTANT)

public:
    enum class Phase { idle, scanning, done };
    Q_ENUM(Phase)

    // The summary of the selection and the generation it was built at.
    using SelectionCache = SelectionSummary;
    // The one-click clean-up set.
    using Clutter = sparvel::Clutter;

    // The running scan; cancelling it asks the engine to stop.
    using ScanTask = sparvel::ScanTask;

    using Completion = std::function<void()>;
    using CapacityReader = std::function<std::optional<int64_t>()>;

    explicit ReviewModel(QObject* parent = nullptr);
    ~ReviewModel() override;

    // ---- Stored properties ----
    Phase phase() const { return phase_; }
    QString phaseName() const;
    const ReviewItemList& items() const { return items_; }
    const ItemsByKind& itemsByKind() const { return itemsByKind_; }
    const BytesByKind& bytesByKind() const { return bytesByKind_; }
    const GroupsByKind& groupsByKind() const { return groupsByKind_; }
    int64_t totalBytes() const { return totalBytes_; }
    int64_t inaccessible() const { return inaccessible_; }
    const std::vector<std::string>& timedOutFolders() const { return timedOutFolders_; }
    const std::vector<std::string>& deniedPaths() const { return deniedPaths_; }
    const std::vector<std::string>& skippedRoots() const { return skippedRoots_; }
    bool stalled() const { return stalled_; }
    bool trashBlocked() const { return trashBlocked_; }
    const std::optional<std::string>& scannedHome() const { return scannedHome_; }
    const std::string& currentLocation() const { return currentLocation_; }
    std::chrono::nanoseconds elapsed() const { return elapsed_; }
    bool busy() const { return busy_; }
    int64_t completedScans() const { return completedScans_; }
    const Selection& selection() const { return selection_.ids(); }
    const std::optional<Route>& requestedRoute() const { return requestedRoute_; }
    const std::optional<std::string>& notice() const { return notice_; }
    std::optional<int64_t> trashToConfirm() const { return trashToConfirm_; }
    bool emptyingTrash() const { return emptyingTrash_; }
    bool trashHasCleanup() const { return trashHasCleanup_; }
    bool includeXcode() const { return includeXcode_; }
    bool deepScan() const { return deepScan_; }
    bool maintenanceOnly() const { return maintenanceOnly_; }
    const std::optional<std::string>& folder() const { return folder_; }
    const ItemsByID& itemsByID() const { return itemsByID_; }
    int64_t selectionGeneration() const { return selection_.generation(); }
    bool hasClutterCache() const { return selection_.hasClutterCache(); }
    const std::shared_ptr<ScanTask>& scanTask() const { return scanTask_; }
    const std::optional<std::string>& scopedFolder() const { return scopedFolder_; }

    // Setters the screens use: the selection, the route request, the notice,
    // the Trash confirmation and the three options. The rest of the state is
    // written only by the operations (private setters below).
    void setSelection(Selection value);
    void setRequestedRoute(std::optional<Route> value);
    void setNotice(std::optional<std::string> value);
    void setTrashToConfirm(std::optional<int64_t> value);
    void setIncludeXcode(bool value);
    void setDeepScan(bool value);
    void setMaintenanceOnly(bool value);

    // ---- Scan ----
    // What the shown results are of: the folder's name, else "Caches & logs" or "Your Mac". While a
    // scan's results are shown (phase done), from the options that scan started with; otherwise from
    // the current options.
    std::string scopeTitle() const;
    // Remembers the folder (links resolved), or the standard locations for none. Starts no scan.
    void setFolder(const std::optional<std::string>& url);
    // Cancels the running scan, or starts one.
    Q_INVOKABLE void toggleScan();
    // Starts a scan unless one runs or a removal is busy.
    Q_INVOKABLE void startScan();
    // Publishes a new item list (callers write groupsByKind first).
    void apply(ReviewItemList items);
    // Publishes new results as a scan does: the groups first, then the items through apply.
    void publish(GroupsByKind groups, ReviewItemList items);
    void apply(std::vector<ReviewItem> items) { apply(shareAll(std::move(items))); }

    // ---- Selection ----
    // Each change of the selection below is announced and counted, also when
    // nothing changed; items that cannot be removed are never added.
    void toggle(const ReviewItem& item) { selection_.toggle(item); }  // nothing for an item that cannot be removed
    void setSelected(const ReviewItemList& items, bool selected) { selection_.setSelected(items, selected); }
    void setSelected(const std::vector<ReviewItem>& items, bool selected) { selection_.setSelected(items, selected); }
    // An id of an item that can be removed, with where it stands in itemsByID
    // as positionOf says: many of them change the selection without hashing
    // each id a second time.
    using PlacedID = ItemSelection::PlacedID;
    void setSelected(const std::vector<PlacedID>& ids, bool selected) { selection_.setSelected(ids, selected); }
    // The newest item deselected, the rest selected.
    void selectAllButNewest(const ItemGroup& group) { selection_.selectAllButNewest(group); }
    // The cached summary, rebuilt when the selection generation moved on.
    const SelectionCache& selectionSummary() { return selection_.summary(); }
    // Each reclaim key once and each clone family's shared part once.
    static int64_t reclaimableBytes(const ReviewItemList& items);
    // Kinds that have items, in declaration order.
    std::vector<ItemKind> kindsWithItems() const;
    bool hasEstimatedItems() const;
    // Selected Trash items and simulators: deleted for good, not moved to the Trash.
    ReviewItemList selectedPermanentItems() { return selection_.selectedPermanentItems(); }
    // The one-click clean-up set, cached until the next write of itemsByID.
    const Clutter& clutter() { return selection_.clutter(); }
    // A clutter kind's removable items, without the newest of each set of copies.
    ReviewItemList clutterItems(ItemKind kind) const;
    bool clutterSelected() { return selection_.clutterSelected(); }
    Q_INVOKABLE void selectClutter(bool selected) { selection_.selectClutter(selected); }
    // Sets of copies whose every file (matched by path) is selected.
    std::vector<ItemGroup> fullySelectedGroups() { return selection_.fullySelectedGroups(); }

    // ---- Removal and Trash ----
    // `done` runs on the main thread once the operation has ended (also when it refused to start).
    void removeSelection(Completion done);
    Q_INVOKABLE void removeSelection() { removeSelection(Completion{}); }
    void requestEmptyTrash(Completion done);
    Q_INVOKABLE void requestEmptyTrash() { requestEmptyTrash(Completion{}); }
    void emptyTrash(Completion done);
    Q_INVOKABLE void emptyTrash() { emptyTrash(Completion{}); }

    // Test seam: where the home volume's free capacity is read (empty: the real reading).
    void setCapacityReaderForTesting(CapacityReader reader) { trash_.setCapacityReaderForTesting(std::move(reader)); }

    // ---- For the list models ----
    // A kind's items in item order (empty when it has none).
    const ReviewItemList& itemsOfKind(ItemKind kind) const;
    // A kind's groups (empty when it has none); valid until the next write of groupsByKind.
    const std::vector<ItemGroup>& groupsOfKind(ItemKind kind) const;
    // The first group with `id`, walking the kinds in declaration order; none when no group has it.
    const ItemGroup* groupWithID(const std::string& id) const;
    bool isSelected(const std::string& id) const { return selection_.contains(id); }
    // Where `id` stands in itemsByID, to ask isSelectedAt without hashing the
    // id again; valid until the next itemsByIDChanged. None for an unknown id.
    std::optional<uint32_t> positionOf(std::string_view id) const { return itemsByID_.slot(id); }
    bool isSelectedAt(uint32_t position) const { return selection_.containsAt(position); }
    // Takes `ids` out of the selection in one write (the review sheet's keep buttons).
    void deselect(const std::vector<std::string>& ids) { selection_.deselect(ids); }

    // ---- For the screens ----
    Q_INVOKABLE void setFolder(const QString& url);  // a file URL or a path; "" for the standard locations
    Q_INVOKABLE bool isSelected(const QString& id) const;
    Q_INVOKABLE void toggleID(const QString& id);
    Q_INVOKABLE void setKindSelected(const QString& kind, bool selected);
    Q_INVOKABLE qint64 bytesForKind(const QString& kind) const;
    Q_INVOKABLE void clearSelection();

    QStringList timedOutFolderList() const;
    QStringList deniedPathList() const;
    QStringList skippedRootList() const;
    QString scannedHomeText() const;
    QString currentLocationText() const;
    double elapsedSeconds() const;
    QStringList selectionList() const;
    void setSelectionList(const QStringList& ids);
    QString requestedRouteText() const;
    void setRequestedRouteText(const QString& route);  // "" for none, "overview" or a kind's raw value
    QString noticeText() const;
    void setNoticeText(const QString& text);  // "" for none
    QVariant trashToConfirmValue() const;      // null for none
    void setTrashToConfirmValue(const QVariant& value);
    QString folderText() const;
    QString scopedFolderText() const;
    QString scopeTitleText() const;
    QStringList kindsWithItemsNames() const;
    int itemCount() const { return static_cast<int>(items_.size()); }
    QVariantMap itemCountsByKind() const;
    QVariantMap bytesByKindMap() const;
    bool hasSelection() const { return !selection_.ids().empty(); }
    static QStringList standardKindNames();
    static QStringList deepScanKindNames();
    int clutterCount() { return static_cast<int>(clutter().items.size()); }
    int selectionCount() { return static_cast<int>(selectionSummary().items.size()); }
    qint64 selectionBytes() { return selectionSummary().bytes; }
    bool selectionHasEstimates() { return selectionSummary().hasEstimates; }
    qint64 clutterBytes() { return clutter().bytes; }

signals:
    void phaseChanged();
    void itemsChanged();
    void itemsByKindChanged();
    void bytesByKindChanged();
    void groupsByKindChanged();
    void totalBytesChanged();
    void inaccessibleChanged();
    void timedOutFoldersChanged();
    void deniedPathsChanged();
    void skippedRootsChanged();
    void stalledChanged();
    void trashBlockedChanged();
    void scannedHomeChanged();
    void currentLocationChanged();
    void elapsedChanged();
    void busyChanged();
    void completedScansChanged();
    void selectionChanged();
    void requestedRouteChanged();
    void noticeChanged();
    void trashToConfirmChanged();
    void emptyingTrashChanged();
    void trashHasCleanupChanged();
    void includeXcodeChanged();
    void deepScanChanged();
    void maintenanceOnlyChanged();
    void folderChanged();
    void itemsByIDChanged();
    void scanTaskChanged();
    void scopedFolderChanged();
    void scopeTitleChanged();

private:
    friend struct ReviewModelTesting;  // tests put the model into states its operations reach

    // Setters of the state that only the operations write.
    void setPhase(Phase value);
    void setItems(ReviewItemList value);
    // `preparedClutter`: the clean-up set of the lists as they stand after this write, made off the main thread.
    void setItemsByKind(ItemsByKind value, std::optional<Clutter> preparedClutter = std::nullopt);
    void setBytesByKind(BytesByKind value);
    void setGroupsByKind(GroupsByKind value);
    void setTotalBytes(int64_t value);
    void setInaccessible(int64_t value);
    void setTimedOutFolders(std::vector<std::string> value);
    void setDeniedPaths(std::vector<std::string> value);
    void setSkippedRoots(std::vector<std::string> value);
    void setStalled(bool value);
    void setTrashBlocked(bool value);
    void setScannedHome(std::optional<std::string> value);
    void setCurrentLocation(std::string value);
    void setElapsed(std::chrono::nanoseconds value);
    void setBusy(bool value);
    void setCompletedScans(int64_t value);
    void setEmptyingTrash(bool value);
    void setTrashHasCleanup(bool value);
    void setItemsByID(ItemsByID value);
    void setScanTask(std::shared_ptr<ScanTask> value);
    void setScopedFolder(std::optional<std::string> value);

    void setFolderValue(std::optional<std::string> value);
    // Resolves the chosen folder's links off the main thread; the answer
    // replaces `folder` unless another choice came first.
    void resolveFolder(std::string url);

    void publishScan(const ScanTask& task, Phase previousPhase, ScanTask::Finished finished);
    // Swaps in a prepared item list, announcing each write in the order apply does.
    void install(PreparedItems prepared);

    void finishRemoval(const RemovalPlan& plan, RemovalRun::Removed removed, const Completion& done);

    Phase phase_ = Phase::idle;
    ReviewItemList items_;
    ItemsByKind itemsByKind_;
    BytesByKind bytesByKind_;
    GroupsByKind groupsByKind_;
    int64_t totalBytes_ = 0;
    int64_t inaccessible_ = 0;
    std::vector<std::string> timedOutFolders_;
    std::vector<std::string> deniedPaths_;
    std::vector<std::string> skippedRoots_;
    bool stalled_ = false;
    bool trashBlocked_ = false;
    std::optional<std::string> scannedHome_;
    // The scope title of the scan whose results are published, none before the first.
    std::optional<std::string> scannedScopeTitle_;
    std::string currentLocation_;
    std::chrono::nanoseconds elapsed_{0};
    bool busy_ = false;
    int64_t completedScans_ = 0;
    std::optional<Route> requestedRoute_;
    std::optional<std::string> notice_;
    std::optional<int64_t> trashToConfirm_;
    bool emptyingTrash_ = false;
    bool trashHasCleanup_ = false;
    bool includeXcode_ = true;
    bool deepScan_ = false;
    bool maintenanceOnly_ = false;
    std::optional<std::string> folder_;
    ItemsByID itemsByID_;
    // Declared after the results it reads.
    ItemSelection selection_{itemsByID_, itemsByKind_, groupsByKind_, [this] { emit selectionChanged(); }};
    std::shared_ptr<ScanTask> scanTask_;
    std::optional<std::string> scopedFolder_;
    std::unordered_map<std::string, const ItemGroup*> groupIndex_;  // first group of each id

    uint64_t folderChoices_ = 0;  // counts setFolder calls, so a late resolution of an earlier choice is dropped
    std::shared_ptr<Mailbox> mailbox_;  // closed when the model goes
    TrashCleanup trash_{mailbox_, this};
};

}  // namespace sparvel
