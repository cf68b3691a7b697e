#include "ListedPaths.h"

#include <functional>

namespace sparvel {
namespace {

uint64_t hashOf(std::string_view path) { return std::hash<std::string_view>{}(path); }
uint32_t tagOf(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

}  // namespace

bool ListedPaths::contains(std::string_view path, const FoundFiles& files) const {
    if (!others_.empty() && others_.find(std::string(path)) != others_.end()) return true;
    if (slots_.empty()) return false;
    const uint64_t hash = hashOf(path);
    for (size_t at = slotOf(hash);; at = (at + 1) & (slots_.size() - 1)) {
        const Slot& slot = slots_[at];
        if (slot.entry == 0) return false;
        if (slot.hash == tagOf(hash) && files[slot.entry - 1].url == path) return true;
    }
}

void ListedPaths::addCandidate(size_t index, const FoundFiles& files) {
    if ((used_ + 1) * 2 > slots_.size()) grow(files);
    place(hashOf(files[index].url), static_cast<uint32_t>(index + 1));
    ++used_;
}

// Makes the table four times larger (kept at most half full, so probes stay
// short; four times, so each path is hashed again seldom).
void ListedPaths::grow(const FoundFiles& files) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 4096 : old.size() * 4, Slot{});
    for (const Slot& slot : old)
        if (slot.entry != 0) place(hashOf(files[slot.entry - 1].url), slot.entry);
}

void ListedPaths::place(uint64_t hash, uint32_t entry) {
    size_t at = slotOf(hash);
    while (slots_[at].entry != 0) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = {tagOf(hash), entry};
}

}  // namespace sparvel
