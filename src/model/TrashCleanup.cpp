/*
 * Turns the Trash emptier's answers into notices and measures how much space an emptying freed. An
 * emptying is a chain of callbacks: read the free capacity, empty, report, wait, read again, and
 * give the final notice. The links capture copies of the mailbox and callbacks rather than the
 * object itself, so the chain does not depend on the TrashCleanup still being there. The context
 * is held as a plain pointer and is not owned.
 */
#include "TrashCleanup.h"

#include <chrono>
#include <utility>
#include <variant>

#include "ByteCount.h"
#include "ContinuousWait.h"
#include "ThreadHandOff.h"

namespace sparvel {
namespace {

// A failure sets only a notice and leaves `empty` false, because a failed count does not tell what
// the Trash holds.
TrashCleanup::Counted counted(const TrashEmptier::CountResult& result) {
    TrashCleanup::Counted counted;
    if (const auto* failure = std::get_if<TrashEmptier::Failure>(&result)) {
        counted.notice = TrashCleanup::failureNotice(*failure);
        return counted;
    }
    const int64_t count = std::get<int64_t>(result);
    if (count != 0) {
        counted.toConfirm = count;
        return counted;
    }
    counted.notice = "The Trash is already empty.";
    counted.empty = true;
    return counted;
}

// An amount is named only when both readings exist and the free space grew: 5,000,000 then
// 8,000,000 bytes gives 3,000,000. Other writes to the volume can cancel the gain out, and then
// the plain sentence is used.
std::string freedNotice(std::optional<int64_t> before, std::optional<int64_t> after) {
    if (before && after && *after > *before)
        return "Emptied the Trash and freed up " + formatByteCount(*after - *before) + ".";
    return "Emptied the Trash.";
}

}  // namespace

TrashCleanup::TrashCleanup(std::shared_ptr<Mailbox> mailbox, QObject* context)
    : mailbox_(std::move(mailbox)), context_(context) {}

std::string TrashCleanup::failureNotice(const TrashEmptier::Failure& failure) {
    if (failure.kind == TrashEmptier::Failure::Kind::notAllowed)
        return "Sparvel isn\u2019t allowed to ask Finder to empty the Trash. Turn it on in System Settings \u203A "
               "Privacy & Security \u203A Automation.";
    return "The Trash couldn\u2019t be emptied. " + failure.message;
}

void TrashCleanup::count(std::function<void(Counted)> then) const {
    TrashEmptier::itemCount([mailbox = mailbox_, then = std::move(then)](TrashEmptier::CountResult result) {
        mailbox->deliver([then, result] { then(counted(result)); });
    });
}

void TrashCleanup::empty(std::function<void()> emptied, std::function<void(std::string)> finished) const {
    // The home volume's file system is the user's: it is looked at off the main thread.
    CapacityReader capacity = capacityReader_ ? capacityReader_ : CapacityReader(TrashEmptier::availableCapacity);
    auto afterTheEmptying = [mailbox = mailbox_, context = context_, capacity, emptied = std::move(emptied),
                             finished = std::move(finished)](std::optional<int64_t> before) {
        TrashEmptier::empty([=](TrashEmptier::EmptyResult result) {
            mailbox->deliver([=] {
                // A result that holds a value is a failure; returning here skips `emptied` and the
                // second reading, so `finished` is called once on either path.
                if (result) return finished(failureNotice(*result));
                emptied();
                // The volume reports freed space a moment later; wait a second without blocking.
                waitContinuously(context, std::chrono::seconds(1), [=] {
                    runOnGlobalQueue(mailbox, capacity, [before, finished](std::optional<int64_t> after) {
                        finished(freedNotice(before, after));
                    });
                });
            });
        });
    };
    // The first reading comes before the emptying is even asked for, since the callback that asks
    // needs its value; read any later, it could already include freed space.
    runOnGlobalQueue(mailbox_, capacity, std::move(afterTheEmptying));
}

}  // namespace sparvel
