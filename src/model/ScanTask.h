#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CancellationFlag.h"
#include "ContinuousClock.h"
#include "Mailbox.h"
#include "PreparedItems.h"
#include "ReviewItem.h"
#include "ScanOptions.h"
#include "ScanResult.h"

namespace sparvel {

// What a scan of these options is titled: the folder's name, else "Caches & logs" or "Your Mac".
std::string scopeTitleOf(const std::optional<std::string>& folder, bool maintenanceOnly);

// One scan, from the snapshot of the options to results ready to publish.
// The file scan runs on a thread of its own that nothing awaits (quitting
// during a scan does not wait for it) and builds the items and groups there;
// the simulators are listed on the global queue. The task is made, run and
// cancelled on the main thread, and reports there through the mailbox, so a
// receiver that is gone gets nothing. The scan's thread works from copies
// and never touches the receiver.
class ScanTask {
public:
    // What the scan hands back: its report, its home (links resolved), and
    // its groups and items ready to publish. Empty when `cancelled`.
    struct Finished {
        bool cancelled = false;  // the task or the engine stopped
        ScanResult result;
        std::string home;
        std::string scopeTitle;  // what was scanned, named after the folder with its links resolved
        GroupsByKind groups;
        PreparedItems prepared;
    };
    struct Reports {
        std::function<void(const std::string&)> location;  // the engine's labels, then "Simulators"
        std::function<void(Finished)> finished;             // once, last
    };

    // `snapshot`: home, folder, the three options and the listing time-out;
    // the scan's thread adds what belongs to it (the clock reading, the
    // system roots, the checks, the reports, resolved paths).
    explicit ScanTask(ScanOptions snapshot);

    // Starts from the event loop, so a cancel that arrives first skips the file scan.
    static void run(const std::shared_ptr<ScanTask>& task, std::shared_ptr<Mailbox> mailbox, Reports reports);
    // Asks the scan to stop; it still reports, as cancelled.
    void cancel();
    bool cancelled() const { return cancelled_; }
    const ScanOptions& snapshot() const { return snapshot_; }
    ContinuousClock::time_point start() const { return start_; }

private:
    // What the scan's thread hands to the main thread: its items either
    // prepared, or, while simulators may still join them, as built.
    struct FileScan {
        ScanResult result;
        std::string home;
        std::string scopeTitle;
        GroupsByKind groups;
        ItemList items;
        std::optional<PreparedItems> prepared;
    };

    static void runFileScan(const std::shared_ptr<ScanTask>& task, std::shared_ptr<Mailbox> mailbox, Reports reports);
    static FileScan scanOnItsThread(ScanOptions options, const CancellationFlag& flag,
                                    std::function<void(const std::string&)> progress);
    static FileScan finishOnScanThread(ScanResult result, const ScanOptions& options);
    static bool mayListSimulators(const ScanOptions& options, const ScanResult& result);
    static void finishFileScan(const std::shared_ptr<ScanTask>& task, FileScan scanned,
                               const std::shared_ptr<Mailbox>& mailbox, Reports reports);

    ScanOptions snapshot_;
    ContinuousClock::time_point start_;
    bool cancelled_ = false;
    std::shared_ptr<CancellationFlag> flag_;  // while the file scan runs
};

}  // namespace sparvel
