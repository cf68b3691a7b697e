#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "Mailbox.h"
#include "RemovalPlan.h"

namespace sparvel {

// The blocking steps of one removal, one after the other on the global
// queue: files moved to the Trash (each after its identity check), items
// already in the Trash deleted, simulators deleted. Started on the main
// thread; `done` runs there once the last step has ended, with what the
// steps removed and how many items they skipped, unless the mailbox's
// receiver is gone by then (no further step starts either).
class RemovalRun : public std::enable_shared_from_this<RemovalRun> {
public:
    struct Removed {
        std::unordered_set<std::string> ids;
        int64_t skipped = 0;
    };
    using Done = std::function<void(const RemovalPlan& plan, Removed removed)>;

    // `scannedHome`: the home folder of the scan the items come from; the
    // Trash deletions and simulators need it, and are skipped without it.
    static void start(RemovalPlan plan, std::optional<std::string> scannedHome, std::shared_ptr<Mailbox> mailbox,
                      Done done);

    RemovalRun(RemovalPlan plan, std::optional<std::string> scannedHome, std::shared_ptr<Mailbox> mailbox, Done done);

private:
    void moveToTrash();
    void deleteFromTrash();
    void deleteSimulators();
    void finish();

    RemovalPlan plan_;
    std::optional<std::string> scannedHome_;
    std::shared_ptr<Mailbox> mailbox_;
    Done done_;
    Removed removed_;
};

}  // namespace sparvel
