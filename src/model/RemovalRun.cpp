/*
 * Runs a removal plan as a chain of background steps, where each step's completion starts the next
 * and the last one hands the collected result to the callback. A step without work passes straight
 * on to its successor. The completions hold a shared pointer to the run, which is all that keeps
 * it alive between steps. The work itself gets copies of its inputs, so only the completions touch
 * the collected result.
 */
#include "RemovalRun.h"

#include <utility>

#include "HomeFolder.h"
#include "SafeRemoval.h"
#include "SimulatorScanner.h"
#include "ThreadHandOff.h"

namespace sparvel {

void RemovalRun::start(RemovalPlan plan, std::optional<std::string> scannedHome, std::shared_ptr<Mailbox> mailbox,
                       Done done) {
    // Shared ownership is required here, since the steps call shared_from_this. With no work in
    // any step, `done` runs before this returns, so callers must set their own state first.
    std::make_shared<RemovalRun>(std::move(plan), std::move(scannedHome), std::move(mailbox), std::move(done))
        ->moveToTrash();
}

RemovalRun::RemovalRun(RemovalPlan plan, std::optional<std::string> scannedHome, std::shared_ptr<Mailbox> mailbox,
                       Done done)
    : plan_(std::move(plan)), scannedHome_(std::move(scannedHome)), mailbox_(std::move(mailbox)), done_(std::move(done)) {}

void RemovalRun::moveToTrash() {
    if (plan_.trashMoves.empty()) {
        deleteFromTrash();
        return;
    }
    // The Trash of the scanned home folder, as for the deletions inside it.
    runOnGlobalQueue(
        mailbox_,
        [moves = plan_.trashMoves, home = scannedHome_.value_or(homeDirectory())] { return sparvel::moveToTrash(moves, home); },
        [self = shared_from_this()](TrashMoveResult result) {
            self->removed_.ids.insert(result.removed.begin(), result.removed.end());
            // The first step sets the count; the later ones add to it.
            self->removed_.skipped = static_cast<int64_t>(result.failed.size());
            self->deleteFromTrash();
        });
}

void RemovalRun::deleteFromTrash() {
    if (plan_.trashDeletions.empty() || !scannedHome_) {
        deleteSimulators();
        return;
    }
    // The home folder's ".Trash" is the desktop trash's files folder here.
    runOnGlobalQueue(
        mailbox_,
        [items = plan_.trashDeletions, trash = homeTrashFiles(*scannedHome_)] { return sparvel::deleteFromTrash(items, trash); },
        [self = shared_from_this()](TrashDeleteResult result) {
            self->removed_.ids.insert(result.deleted.begin(), result.deleted.end());
            self->removed_.skipped += static_cast<int64_t>(result.failed.size());
            self->deleteSimulators();
        });
}

void RemovalRun::deleteSimulators() {
    if (plan_.udids.empty() || !scannedHome_) {
        finish();
        return;
    }
    runOnGlobalQueue(
        mailbox_,
        [udids = plan_.udids, home = *scannedHome_] { return SimulatorScanner::deleteSimulators(udids, home); },
        [self = shared_from_this()](std::unordered_set<std::string> deleted) {
            // This step reports udids, while the model knows items by id, hence the conversion.
            for (const std::string& id : simulatorIDs(deleted)) self->removed_.ids.insert(id);
            // Three simulators asked for and two deleted add one skipped. The subtraction relies
            // on the deleted ones being among those requested.
            self->removed_.skipped += static_cast<int64_t>(self->plan_.udids.size() - deleted.size());
            self->finish();
        });
}

void RemovalRun::finish() { done_(plan_, std::move(removed_)); }

}  // namespace sparvel
