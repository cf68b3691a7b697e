#pragma once
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Mailbox.h"
#include "TrashEmptier.h"

namespace sparvel {

// Counting and emptying the Trash, off the main thread, and the texts that
// report it. Asked on the main thread; every answer comes back there through
// the mailbox, unless its receiver is gone by then. Keeps no state but the
// capacity reader.
class TrashCleanup {
public:
    using CapacityReader = std::function<std::optional<int64_t>()>;

    // What counting the Trash ends in: items to confirm, or a notice; an
    // empty Trash also means no clean-up is left in it.
    struct Counted {
        std::optional<int64_t> toConfirm;
        std::optional<std::string> notice;
        bool empty = false;
    };

    // `context`: the object whose life bounds the second of waiting after an emptying.
    TrashCleanup(std::shared_ptr<Mailbox> mailbox, QObject* context);

    void count(std::function<void(Counted)> then) const;
    // Empties the Trash: `emptied` once it is empty, then `finished` with the
    // notice; on a failure only `finished`. The space freed is the home
    // volume's free capacity one second after the emptying (counting any
    // system sleep) against just before it, both read off the main thread.
    void empty(std::function<void()> emptied, std::function<void(std::string notice)> finished) const;

    // The notice for a failure to count or empty the Trash.
    static std::string failureNotice(const TrashEmptier::Failure& failure);
    // Test seam: where the free capacity is read (empty: the real reading).
    void setCapacityReaderForTesting(CapacityReader reader) { capacityReader_ = std::move(reader); }

private:
    std::shared_ptr<Mailbox> mailbox_;
    QObject* context_;
    CapacityReader capacityReader_;
};

}  // namespace sparvel
