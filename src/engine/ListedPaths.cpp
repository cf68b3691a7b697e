/*
 * Looks paths up by linear probing in a table of tags and file positions, with a separate set for
 * paths without a candidate. A matching tag is only a hint, so the path itself is compared through
 * `files`.
 */
#include "ListedPaths.h"

#include <functional>

namespace sparvel {

uint64_t ListedPaths::hashOf(std::string_view path) { return std::hash<std::string_view>{}(path); }

bool ListedPaths::contains(std::string_view path, uint64_t hash, const FoundFiles& files) const {
    if (!others_.empty() && others_.find(std::string(path)) != others_.end()) return true;
    if (slots_.empty()) return false;
    const uint32_t tag = tagOf(hash);
    // Ends because addCandidate keeps at least half the slots empty. Nothing is ever removed, so
    // an empty slot proves the path absent.
    for (size_t at = slotOf(tag);; at = (at + 1) & (slots_.size() - 1)) {
        const Slot& slot = slots_[at];
        if (slot.entry == 0) return false;
        if (slot.tag == tag && files.hasPath(slot.entry - 1, path)) return true;
    }
}

void ListedPaths::addCandidate(size_t index, uint64_t hash) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    place(tagOf(hash), static_cast<uint32_t>(index + 1));
    ++used_;
}

// Doubles the table, kept at most half full so probes stay short.
void ListedPaths::grow() {
    std::vector<Slot> old = std::move(slots_);
    // The size stays a power of two, which the masks rely on.
    slots_.assign(old.empty() ? 4096 : old.size() * 2, Slot{});
    for (const Slot& slot : old)
        if (slot.entry != 0) place(slot.tag, slot.entry);
}

void ListedPaths::place(uint32_t tag, uint32_t entry) {
    size_t at = slotOf(tag);
    while (slots_[at].entry != 0) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = {tag, entry};
}

}  // namespace sparvel
