/*
 * Holds the state the screens show and carries it through scans, selection, removals and emptying
 * the Trash. Setters store a value before they emit its signal, so a slot reads the new state. A
 * scan runs on its own task and comes back through the mailbox to be published; a removal comes
 * back the same way, and both end in the same installation of prepared lists. Groups go in before
 * the items, because preparing items reads the current groups. The phase and the busy flags keep
 * scans, removals and emptying from starting at the wrong moment, and refused requests that carry
 * a completion still call it.
 */
#include "ReviewModel.h"

#include <QUrl>
#include <algorithm>
#include <utility>

#include "ContinuousClock.h"
#include "HomeFolder.h"
#include "ItemTotals.h"
#include "LinkResolution.h"
#include "RemovalPlan.h"
#include "QtValues.h"
#include "ThreadHandOff.h"

namespace sparvel {
namespace {

// Returns whether the value changed, so that setters with more than one signal can emit them all
// or none.
template <class T>
bool assignIfChanged(T& stored, T value) {
    if (stored == value) return false;
    stored = std::move(value);
    return true;
}

// Stores `value` and announces it through `changed`, unless it equals the stored one.
template <class T>
void store(ReviewModel& model, T& stored, T value, void (ReviewModel::*changed)()) {
    if (assignIfChanged(stored, std::move(value))) (model.*changed)();
}

// How long a look at a user path may keep a thread of ours waiting: one listing's time-out.
constexpr std::chrono::seconds pathPatience{8};

// An unknown name gives no kind, which the callers below treat as nothing to do or zero bytes.
std::optional<ItemKind> kindNamed(const QString& raw) {
    return itemKindFromRawValue(raw.toStdString());
}

}  // namespace

ReviewModel::ReviewModel(QObject* parent) : QObject(parent), mailbox_(std::make_shared<Mailbox>(this)) {}

ReviewModel::~ReviewModel() {
    // Closed first, so that no report still under way reaches a model that is being destroyed.
    mailbox_->close();
    // Nothing awaits the scan; asking it to stop lets its thread end soon.
    if (scanTask_) scanTask_->cancel();
}

// ---- Setters ----

void ReviewModel::setPhase(Phase value) {
    // The scope title depends on the phase, so a change of phase announces both.
    if (!assignIfChanged(phase_, value)) return;
    emit phaseChanged();
    emit scopeTitleChanged();
}
// Replaces without comparing, so it emits each time. The old list is swapped out and given to
// releaseOffMainThread instead of being destroyed here.
void ReviewModel::setItems(ReviewItemList value) {
    releaseOffMainThread(std::exchange(items_, std::move(value)));
    emit itemsChanged();
}
void ReviewModel::setItemsByKind(ItemsByKind value, std::optional<Clutter> preparedClutter) {
    releaseOffMainThread(std::exchange(itemsByKind_, std::move(value)));
    // The selection learns of the new lists before the signal, so slots that ask it about them do
    // not get answers from the old ones. Without a prepared clean-up set it is passed none.
    selection_.listsReplaced(std::move(preparedClutter));
    emit itemsByKindChanged();
}
void ReviewModel::setBytesByKind(BytesByKind value) {
    store(*this, bytesByKind_, std::move(value), &ReviewModel::bytesByKindChanged);
}
void ReviewModel::setGroupsByKind(GroupsByKind value) {
    releaseOffMainThread(std::exchange(groupsByKind_, std::move(value)));
    selection_.groupsReplaced();
    // The index holds pointers into groupsByKind_, so it must be rebuilt whenever the groups are
    // replaced, and before the signal lets anyone look up a group. If two groups share an id, the
    // first in kind order is kept.
    groupIndex_.clear();
    for (const auto& [kind, groups] : groupsByKind_)
        for (const ItemGroup& group : groups) groupIndex_.try_emplace(group.id, &group);
    emit groupsByKindChanged();
}
void ReviewModel::setTotalBytes(int64_t value) {
    store(*this, totalBytes_, std::move(value), &ReviewModel::totalBytesChanged);
}
void ReviewModel::setInaccessible(int64_t value) {
    store(*this, inaccessible_, std::move(value), &ReviewModel::inaccessibleChanged);
}
void ReviewModel::setTimedOutFolders(std::vector<std::string> value) {
    store(*this, timedOutFolders_, std::move(value), &ReviewModel::timedOutFoldersChanged);
}
void ReviewModel::setDeniedPaths(std::vector<std::string> value) {
    store(*this, deniedPaths_, std::move(value), &ReviewModel::deniedPathsChanged);
}
void ReviewModel::setSkippedRoots(std::vector<std::string> value) {
    store(*this, skippedRoots_, std::move(value), &ReviewModel::skippedRootsChanged);
}
void ReviewModel::setStalled(bool value) {
    store(*this, stalled_, std::move(value), &ReviewModel::stalledChanged);
}
void ReviewModel::setTrashBlocked(bool value) {
    store(*this, trashBlocked_, std::move(value), &ReviewModel::trashBlockedChanged);
}
void ReviewModel::setScannedHome(std::optional<std::string> value) {
    store(*this, scannedHome_, std::move(value), &ReviewModel::scannedHomeChanged);
}
void ReviewModel::setCurrentLocation(std::string value) {
    store(*this, currentLocation_, std::move(value), &ReviewModel::currentLocationChanged);
}
void ReviewModel::setElapsed(std::chrono::nanoseconds value) {
    store(*this, elapsed_, std::move(value), &ReviewModel::elapsedChanged);
}
void ReviewModel::setBusy(bool value) {
    store(*this, busy_, std::move(value), &ReviewModel::busyChanged);
}
void ReviewModel::setCompletedScans(int64_t value) {
    store(*this, completedScans_, std::move(value), &ReviewModel::completedScansChanged);
}
void ReviewModel::setSelection(Selection value) {
    selection_.assign(std::move(value));
}
void ReviewModel::setRequestedRoute(std::optional<Route> value) {
    store(*this, requestedRoute_, std::move(value), &ReviewModel::requestedRouteChanged);
}
void ReviewModel::setNotice(std::optional<std::string> value) {
    store(*this, notice_, std::move(value), &ReviewModel::noticeChanged);
}
void ReviewModel::setTrashToConfirm(std::optional<int64_t> value) {
    store(*this, trashToConfirm_, std::move(value), &ReviewModel::trashToConfirmChanged);
}
void ReviewModel::setEmptyingTrash(bool value) {
    store(*this, emptyingTrash_, std::move(value), &ReviewModel::emptyingTrashChanged);
}
void ReviewModel::setTrashHasCleanup(bool value) {
    store(*this, trashHasCleanup_, std::move(value), &ReviewModel::trashHasCleanupChanged);
}
void ReviewModel::setIncludeXcode(bool value) {
    store(*this, includeXcode_, std::move(value), &ReviewModel::includeXcodeChanged);
}
void ReviewModel::setDeepScan(bool value) {
    store(*this, deepScan_, std::move(value), &ReviewModel::deepScanChanged);
}
void ReviewModel::setMaintenanceOnly(bool value) {
    if (!assignIfChanged(maintenanceOnly_, value)) return;
    emit maintenanceOnlyChanged();
    emit scopeTitleChanged();
}
void ReviewModel::setFolderValue(std::optional<std::string> value) {
    if (!assignIfChanged(folder_, std::move(value))) return;
    emit folderChanged();
    emit scopeTitleChanged();
}
void ReviewModel::setItemsByID(ItemsByID value) {
    releaseOffMainThread(std::exchange(itemsByID_, std::move(value)));
    // The selection summary stores positions in this lookup, and a new lookup gives them a new
    // meaning.
    selection_.lookupReplaced();
    emit itemsByIDChanged();
}
void ReviewModel::setScanTask(std::shared_ptr<ScanTask> value) {
    store(*this, scanTask_, std::move(value), &ReviewModel::scanTaskChanged);
}
void ReviewModel::setScopedFolder(std::optional<std::string> value) {
    store(*this, scopedFolder_, std::move(value), &ReviewModel::scopedFolderChanged);
}

// ---- Scan ----

std::string ReviewModel::scopeTitle() const {
    // Options changed since (a folder picked, "Caches and logs only") apply from the next scan.
    if (phase_ == Phase::done && scannedScopeTitle_) return *scannedScopeTitle_;
    // Used before the first completed scan and during a scan. If a rescan is canceled, the phase
    // goes back to done and the title of the earlier scan returns.
    return scopeTitleOf(folder_, maintenanceOnly_);
}

void ReviewModel::setFolder(const std::optional<std::string>& url) {
    // There is no sandbox access to open here: the chosen folder is simply remembered.
    setScopedFolder(std::nullopt);
    if (url) setScopedFolder(*url);
    // Numbers each choice, clearing the folder included, so that a late answer for an earlier one
    // can be told apart.
    ++folderChoices_;
    // A folder on a mount that does not answer must not freeze the window:
    // it is kept as given until its links are resolved elsewhere. A scan
    // started meanwhile resolves it on its own thread.
    setFolderValue(url);
    if (url) resolveFolder(*url);
}

// The thread works on copies and uses the model pointer only inside the delivered function. If
// choice 1 resolves slowly and the user picks another folder meanwhile, the counter is at 2 and
// the answer for 1 is dropped.
void ReviewModel::resolveFolder(std::string url) {
    startDetached([mailbox = mailbox_, model = this, choice = folderChoices_, url = std::move(url)] {
        std::string resolved = resolvingLinksWithin(url, pathPatience, nullptr);
        mailbox->deliver([model, choice, resolved = std::move(resolved)] {
            if (choice == model->folderChoices_) model->setFolderValue(resolved);
        });
    });
}

void ReviewModel::toggleScan() {
    if (phase_ == Phase::scanning) {
        // Only asks the task to stop: the phase stays at scanning until the finished report
        // reaches publishScan.
        if (scanTask_) scanTask_->cancel();
        return;
    }
    startScan();
}

void ReviewModel::startScan() {
    if (phase_ == Phase::scanning || busy_) return;
    // Kept so that a canceled scan can put the phase back, for instance to done with the earlier
    // results still shown.
    Phase previous = phase_;
    selection_.update([](Selection& selection) { selection.clear(); });
    setNotice(std::nullopt);
    setPhase(Phase::scanning);
    setCurrentLocation("Getting ready");

    // The options are copied here, so changes made during the scan do not affect it.
    ScanOptions snapshot;
    snapshot.home = homeDirectory();  // its links are resolved on the scan's thread
    snapshot.folder = folder_;
    snapshot.includeXcode = includeXcode_;
    snapshot.deepScan = deepScan_;
    snapshot.maintenanceOnly = maintenanceOnly_;
    snapshot.timeout = std::chrono::seconds(8);
    auto task = std::make_shared<ScanTask>(std::move(snapshot));
    // Stored before the task runs, so that the toggle and the destructor can cancel it from the
    // start.
    setScanTask(task);
    // The reports reach the model only through the mailbox, which closes when the model goes.
    ScanTask::Reports reports;
    reports.location = [this](const std::string& label) { setCurrentLocation(label); };
    // The closure owns a reference to the task, which keeps it valid in publishScan even after the
    // model drops its own.
    reports.finished = [this, task, previous](ScanTask::Finished finished) {
        publishScan(*task, previous, std::move(finished));
    };
    ScanTask::run(task, mailbox_, std::move(reports));
}

void ReviewModel::publishScan(const ScanTask& task, Phase previousPhase, ScanTask::Finished finished) {
    // A canceled scan publishes none of its results. The earlier lists stay, though the selection
    // was already cleared when the scan started.
    if (finished.cancelled) {
        setPhase(previousPhase);
        setNotice("Scan canceled.");
    } else {
        const ScanResult& result = finished.result;
        // Measured up to publication, so the time includes preparing the results and not just
        // walking the disk.
        setElapsed(std::chrono::duration_cast<std::chrono::nanoseconds>(ContinuousClock::now() - task.start()));
        setInaccessible(result.inaccessible);
        setTimedOutFolders(result.timedOutFolders);
        setDeniedPaths(result.deniedPaths);
        setSkippedRoots(result.skippedRoots);
        setStalled(result.stalled);
        setTrashBlocked(result.trashBlocked);
        setScannedHome(std::move(finished.home));
        // Must be in place before the phase becomes done, as that change announces a title which
        // is then read from here.
        scannedScopeTitle_ = std::move(finished.scopeTitle);
        // Groups precede the lists, so slots that react to the new items find the groups that
        // belong to them.
        setGroupsByKind(std::move(finished.groups));
        install(std::move(finished.prepared));
        // Comes after the results, so whoever reacts to the done phase sees the complete scan.
        setPhase(Phase::done);
        setCompletedScans(completedScans_ + 1);
    }
    setScanTask(nullptr);
}

void ReviewModel::publish(GroupsByKind groups, ReviewItemList items) {
    // Must come first: apply computes the totals from the groups stored in the model.
    setGroupsByKind(std::move(groups));
    apply(std::move(items));
}

// Prepares the lists on the calling thread and without a clean-up set, unlike a scan, whose lists
// arrive already prepared.
void ReviewModel::apply(ReviewItemList items) {
    install(PreparedItems::of(std::move(items), groupsByKind_));
}

// The single way in for new lists, used by scans and removals alike. The lists and totals are
// replaced one by one, each with its own signal, and the selection is pruned at the end.
void ReviewModel::install(PreparedItems prepared) {
    setItems(std::move(prepared.items));
    setItemsByID(std::move(prepared.byID));
    setItemsByKind(std::move(prepared.byKind), std::move(prepared.clutter));
    setBytesByKind(std::move(prepared.bytesByKind));
    setTotalBytes(prepared.totalBytes);
    // Needs the new lookup in place. With a and b selected and only b in the new lists, the
    // selection shrinks to b.
    selection_.update([this](Selection& selection) {
        std::erase_if(selection, [this](const std::string& id) { return !itemsByID_.contains(id); });
    });
}

// ---- Selection ----

int64_t ReviewModel::reclaimableBytes(const ReviewItemList& items) {
    return ItemTotals::reclaimableBytes(items);
}

std::vector<ItemKind> ReviewModel::kindsWithItems() const {
    std::vector<ItemKind> kinds;
    // Walks the fixed list of kinds, so the result follows that order and leaves out kinds whose
    // list is missing or empty.
    for (ItemKind kind : allItemKinds)
        if (!itemsOf(itemsByKind_, kind).empty()) kinds.push_back(kind);
    return kinds;
}

bool ReviewModel::hasEstimatedItems() const {
    return std::any_of(estimatedKinds.begin(), estimatedKinds.end(),
                       [this](ItemKind kind) { return !itemsOf(itemsByKind_, kind).empty(); });
}

ReviewItemList ReviewModel::clutterItems(ItemKind kind) const {
    return SelectionRules::clutterItems(kind, itemsOf(itemsByKind_, kind), groupsOf(groupsByKind_, kind));
}

// ---- Removal ----

void ReviewModel::removeSelection(Completion done) {
    const std::vector<ItemGroup> fullySelected = fullySelectedGroups();
    const SelectionCache& summary = selectionSummary();
    ItemList selected;
    selected.reserve(summary.positions.size());
    for (uint32_t position : summary.positions) selected.push_back(itemsByID_.item(position));
    RemovalPlan plan = RemovalPlan::of(selected, fullySelected);
    // The plan can be empty although something is selected, because the newest copy of a fully
    // selected set is held back. The completion is called here as well, so a waiting caller goes
    // on.
    if (plan.list.empty() || busy_ || phase_ == Phase::scanning) {
        if (done) done();
        return;
    }
    // Set before the start, because a run without blocking steps, such as one of demo items only,
    // finishes inside the call. Setting it afterwards would leave the model busy for good.
    setBusy(true);
    RemovalRun::start(std::move(plan), scannedHome_, mailbox_,
                      [this, done](const RemovalPlan& carried, RemovalRun::Removed removed) {
                          finishRemoval(carried, std::move(removed), done);
                      });
}

void ReviewModel::finishRemoval(const RemovalPlan& plan, RemovalRun::Removed removed, const Completion& done) {
    // Reads the item list while it still holds the removed items; their paths are needed to find
    // the other entries of the same files.
    RemovalPlan::Outcome outcome = plan.outcome(std::move(removed.ids), items_);
    setGroupsByKind(RemovalPlan::groupsWithout(groupsByKind_, outcome.removed));
    // Runs after the groups were replaced, so copies that lost their partners drop out and the
    // totals are computed from the new groups.
    apply(RemovalPlan::remainingItems(items_, outcome.removed, groupsByKind_));
    selection_.update([&outcome](Selection& selection) {
        std::erase_if(selection, [&outcome](const std::string& id) { return outcome.removed.contains(id); });
    });
    if (outcome.movedToTrash) setTrashHasCleanup(true);
    setNotice(RemovalPlan::notice(outcome, removed.skipped));
    // Cleared before the completion, so that it may start the next scan or removal at once.
    setBusy(false);
    if (done) done();
}

// ---- Trash ----

void ReviewModel::requestEmptyTrash(Completion done) {
    if (busy_ || emptyingTrash_) {
        if (done) done();
        return;
    }
    trash_.count([this, done](TrashCleanup::Counted counted) {
        if (counted.toConfirm) setTrashToConfirm(counted.toConfirm);
        if (counted.notice) setNotice(std::move(counted.notice));
        if (counted.empty) setTrashHasCleanup(false);
        if (done) done();
    });
}

void ReviewModel::emptyTrash(Completion done) {
    // The question is closed even when the request is refused below, so it does not stay open.
    setTrashToConfirm(std::nullopt);
    if (busy_ || emptyingTrash_) {
        if (done) done();
        return;
    }
    setEmptyingTrash(true);
    // The first callback only clears the clean-up flag. The second ends the operation: it shows
    // the notice and lowers the emptying flag before the completion, which may therefore ask
    // again.
    trash_.empty([this] { setTrashHasCleanup(false); },
                 [this, done](std::string notice) {
                     setNotice(std::move(notice));
                     setEmptyingTrash(false);
                     if (done) done();
                 });
}

// ---- For the list models ----

const ReviewItemList& ReviewModel::itemsOfKind(ItemKind kind) const {
    return itemsOf(itemsByKind_, kind);
}

const std::vector<ItemGroup>& ReviewModel::groupsOfKind(ItemKind kind) const {
    return groupsOf(groupsByKind_, kind);
}

// The pointer is valid only until the groups are next replaced, so it should not be kept. An
// unknown id gives null.
const ItemGroup* ReviewModel::groupWithID(const std::string& id) const {
    auto found = groupIndex_.find(id);
    return found == groupIndex_.end() ? nullptr : found->second;
}

// ---- For the screens ----

QString ReviewModel::phaseName() const {
    switch (phase_) {
        case Phase::idle: return QStringLiteral("idle");
        case Phase::scanning: return QStringLiteral("scanning");
        case Phase::done: return QStringLiteral("done");
    }
    return {};
}

void ReviewModel::setFolder(const QString& url) {
    // An empty text means no folder and clears the choice.
    if (url.isEmpty()) return setFolder(std::optional<std::string>());
    // A folder chooser hands over a file URL; a plain path is taken as it is.
    QUrl parsed(url);
    setFolder(std::optional<std::string>((parsed.isLocalFile() ? parsed.toLocalFile() : url).toStdString()));
}

bool ReviewModel::isSelected(const QString& id) const {
    return selection_.contains(id.toStdString());
}

void ReviewModel::toggleID(const QString& id) {
    // An id that is not in the current lists is ignored, which can happen when a click arrives
    // after they changed.
    auto entry = itemsByID_.slot(id.toStdString());
    if (entry) toggle(*itemsByID_.item(*entry));
}

void ReviewModel::setKindSelected(const QString& kind, bool selected) {
    if (auto value = kindNamed(kind)) setSelected(itemsOf(itemsByKind_, *value), selected);
}

// Gives 0 both for an unknown name and for a kind without an entry in the totals.
qint64 ReviewModel::bytesForKind(const QString& kind) const {
    auto value = kindNamed(kind);
    if (!value) return 0;
    auto found = bytesByKind_.find(*value);
    return found == bytesByKind_.end() ? 0 : found->second;
}

void ReviewModel::clearSelection() {
    setSelection({});
}

QStringList ReviewModel::timedOutFolderList() const {
    return qt::strings(timedOutFolders_);
}
QStringList ReviewModel::deniedPathList() const {
    return qt::strings(deniedPaths_);
}
QStringList ReviewModel::skippedRootList() const {
    return qt::strings(skippedRoots_);
}
QString ReviewModel::scannedHomeText() const {
    return scannedHome_ ? qt::string(*scannedHome_) : QString();
}
QString ReviewModel::currentLocationText() const {
    return qt::string(currentLocation_);
}
double ReviewModel::elapsedSeconds() const {
    // Converts to fractional seconds, so 1500 milliseconds read as 1.5.
    return std::chrono::duration<double>(elapsed_).count();
}

QStringList ReviewModel::selectionList() const {
    QStringList ids;
    for (const std::string& id : selection_.ids()) ids.append(qt::string(id));
    return ids;
}

void ReviewModel::setSelectionList(const QStringList& ids) {
    // Gathers all ids first, so the selection is replaced in one assignment instead of changing id
    // by id.
    Selection selection;
    for (const QString& id : ids) selection.insert(id.toStdString());
    setSelection(std::move(selection));
}

// No requested route reads as an empty text, since a QString property has no separate value for
// none.
QString ReviewModel::requestedRouteText() const {
    return requestedRoute_ ? qt::string(requestedRoute_->text()) : QString();
}

void ReviewModel::setRequestedRouteText(const QString& route) {
    setRequestedRoute(Route::fromText(route.toStdString()));
}

QString ReviewModel::noticeText() const {
    return notice_ ? qt::string(*notice_) : QString();
}

void ReviewModel::setNoticeText(const QString& text) {
    // The counterpart of noticeText: an empty text stands for no notice and clears it.
    setNotice(text.isEmpty() ? std::nullopt : std::optional<std::string>(text.toStdString()));
}

QVariant ReviewModel::trashToConfirmValue() const {
    // An invalid variant means that no question is open, which keeps it distinct from a count of
    // 0.
    return trashToConfirm_ ? QVariant(static_cast<qint64>(*trashToConfirm_)) : QVariant();
}

void ReviewModel::setTrashToConfirmValue(const QVariant& value) {
    // QML's undefined arrives as an invalid variant and its null as a null one; both clear the
    // question.
    setTrashToConfirm(value.isValid() && !value.isNull() ? std::optional<int64_t>(value.toLongLong()) : std::nullopt);
}

QString ReviewModel::folderText() const {
    return folder_ ? qt::string(*folder_) : QString();
}
QString ReviewModel::scopedFolderText() const {
    return scopedFolder_ ? qt::string(*scopedFolder_) : QString();
}
QString ReviewModel::scopeTitleText() const {
    return qt::string(scopeTitle());
}

QStringList ReviewModel::kindsWithItemsNames() const {
    return qt::kindNames(kindsWithItems());
}

// Keyed by raw kind name. A kind without an entry in the map is missing from the result instead of
// having a count of 0.
QVariantMap ReviewModel::itemCountsByKind() const {
    QVariantMap counts;
    for (const auto& [kind, items] : itemsByKind_)
        counts.insert(qt::string(rawValue(kind)), static_cast<int>(items.size()));
    return counts;
}

QVariantMap ReviewModel::bytesByKindMap() const {
    QVariantMap bytes;
    for (const auto& [kind, total] : bytesByKind_)
        bytes.insert(qt::string(rawValue(kind)), QVariant::fromValue<qint64>(total));
    return bytes;
}

// Needs no model state: these names come from a fixed list of kinds and are the same before and
// after a scan.
QStringList ReviewModel::standardKindNames() {
    return qt::kindNames(standardKinds);
}

QStringList ReviewModel::deepScanKindNames() {
    return qt::kindNames(deepScanKinds);
}

}  // namespace sparvel
