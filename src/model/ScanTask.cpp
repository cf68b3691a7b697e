#include "ScanTask.h"

#include <utility>

#include "ItemBuilder.h"
#include "LinkResolution.h"
#include "Path.h"
#include "Scanner.h"
#include "SimulatorScanner.h"
#include "SystemPlaces.h"
#include "ThreadHandOff.h"

namespace sparvel {

std::string scopeTitleOf(const std::optional<std::string>& folder, bool maintenanceOnly) {
    if (folder) return std::string(lastPathComponent(*folder));
    return maintenanceOnly ? "Caches & logs" : "Your Mac";
}

ScanTask::ScanTask(ScanOptions snapshot) : snapshot_(std::move(snapshot)), start_(ContinuousClock::now()) {}

void ScanTask::cancel() {
    cancelled_ = true;
    if (flag_) flag_->requestCancellation();
}

void ScanTask::run(const std::shared_ptr<ScanTask>& task, std::shared_ptr<Mailbox> mailbox, Reports reports) {
    mailbox->deliver([task, mailbox, reports = std::move(reports)]() mutable {
        if (task->cancelled_) {
            Finished nothing;
            nothing.cancelled = true;
            reports.finished(std::move(nothing));
            return;
        }
        runFileScan(task, std::move(mailbox), std::move(reports));
    });
}

void ScanTask::runFileScan(const std::shared_ptr<ScanTask>& task, std::shared_ptr<Mailbox> mailbox, Reports reports) {
    auto flag = std::make_shared<CancellationFlag>();
    task->flag_ = flag;
    // One main-thread report per label, in the order the engine gives them.
    auto progress = [mailbox, location = reports.location](const std::string& label) {
        mailbox->deliver([location, label] { location(label); });
    };
    // Everything the scan's thread uses is copied here; `task` only travels back with the result.
    startDetached([task, mailbox, reports = std::move(reports), options = task->snapshot_, flag,
                   progress = std::move(progress)]() mutable {
        FileScan scanned = scanOnItsThread(std::move(options), *flag, std::move(progress));
        // Behind the progress reports the scan posted, the same way.
        mailbox->deliver([task, mailbox, reports = std::move(reports), scanned = std::move(scanned)]() mutable {
            task->flag_.reset();
            finishFileScan(task, std::move(scanned), mailbox, std::move(reports));
        });
    });
}

// The settings that belong to the scan's thread, then the engine, then the items.
ScanTask::FileScan ScanTask::scanOnItsThread(ScanOptions options, const CancellationFlag& flag,
                                             std::function<void(const std::string&)> progress) {
    // The paths are the user's: looked at here, where a mount that does not answer blocks no window.
    options.home = resolvingLinksWithin(options.home, options.timeout, &flag);
    if (options.folder) options.folder = resolvingLinksWithin(*options.folder, options.timeout, &flag);
    options.now = std::chrono::system_clock::now();
    options.systemRoots = extraSystemRoots(options.timeout, &flag);
    options.isInstalled = [](const std::string& bundleIdentifier) { return isAppInstalled(bundleIdentifier); };
    options.cancel = &flag;
    options.progress = std::move(progress);
    ScanResult result = scanLocations(options);
    return finishOnScanThread(std::move(result), options);
}

// The items and groups are built, and unless simulators may still join them,
// sorted and totalled, on the scan's thread: the main thread only swaps them in.
ScanTask::FileScan ScanTask::finishOnScanThread(ScanResult result, const ScanOptions& options) {
    FileScan scanned;
    scanned.home = options.home;
    scanned.scopeTitle = scopeTitleOf(options.folder, options.maintenanceOnly);
    if (result.cancelled) {
        scanned.result = std::move(result);
        scanned.prepared.emplace();  // nothing of a cancelled scan is published
        return scanned;
    }
    ItemBuilder::Results built = ItemBuilder::buildResults(std::move(result.files), options.folder, options.home);
    scanned.result = std::move(result);
    scanned.groups = std::move(built.groups);
    if (mayListSimulators(options, scanned.result))
        scanned.items = std::move(built.items);
    else
        scanned.prepared = PreparedItems::withClutter(std::move(built.items), scanned.groups);
    return scanned;
}

bool ScanTask::mayListSimulators(const ScanOptions& options, const ScanResult& result) {
    return !options.folder && options.includeXcode && !result.cancelled;
}

namespace {

// The scan's outcome as the model publishes it; what a cancelled scan found
// is dropped off the main thread, as replaced results are.
ScanTask::Finished outcome(bool taskCancelled, ScanResult result, std::string home, std::string scopeTitle,
                           GroupsByKind groups, PreparedItems prepared) {
    ScanTask::Finished finished;
    finished.cancelled = taskCancelled || result.cancelled;
    if (finished.cancelled) {
        releaseOffMainThread(std::move(groups));
        releaseOffMainThread(std::move(prepared));
        return finished;
    }
    finished.result = std::move(result);
    finished.home = std::move(home);
    finished.scopeTitle = std::move(scopeTitle);
    finished.groups = std::move(groups);
    finished.prepared = std::move(prepared);
    return finished;
}

}  // namespace

void ScanTask::finishFileScan(const std::shared_ptr<ScanTask>& task, FileScan scanned,
                              const std::shared_ptr<Mailbox>& mailbox, Reports reports) {
    if (scanned.prepared || task->cancelled_) {
        PreparedItems prepared = std::move(scanned.prepared).value_or(PreparedItems{});
        releaseOffMainThread(std::move(scanned.items));
        reports.finished(outcome(task->cancelled_, std::move(scanned.result), std::move(scanned.home),
                                 std::move(scanned.scopeTitle), std::move(scanned.groups), std::move(prepared)));
        return;
    }
    reports.location("Simulators");
    // Cancelling now does not stop the listing; its result is dropped.
    auto carried = std::make_shared<FileScan>(std::move(scanned));
    runOnGlobalQueue(
        mailbox,
        [carried] {
            for (const auto& simulator : SimulatorScanner::unavailableSimulators(carried->home))
                carried->items.push_back(share(ItemBuilder::simulatorItem(simulator)));
            return std::make_shared<PreparedItems>(PreparedItems::withClutter(std::move(carried->items), carried->groups));
        },
        [task, carried, reports = std::move(reports)](std::shared_ptr<PreparedItems> prepared) {
            reports.finished(outcome(task->cancelled_, std::move(carried->result), std::move(carried->home),
                                     std::move(carried->scopeTitle), std::move(carried->groups), std::move(*prepared)));
        });
}

}  // namespace sparvel
