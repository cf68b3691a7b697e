/*
 * Maps text to numbers by open addressing with linear probing: the entries lie densely in
 * insertion order, and a separate power-of-two table of slots points at them. Insertion and search
 * must probe in the same order, and since no entry is ever removed, a free slot ends a search.
 */
#include "StringIndex.h"

#include <bit>

namespace sparvel {

StringIndex::StringIndex(size_t count) {
    entries_.reserve(count);
    // Twice the count, rounded up to a power of two so that home can mask: 100 texts get 256
    // slots.
    slots_.assign(std::bit_ceil(std::max<size_t>(16, count * 2)), 0);
}

uint32_t StringIndex::insert(std::string_view text, size_t hash, uint32_t value) {
    // At least half the slots stay free, which is what ends the probing loops: 16 slots take 8
    // entries, and the next insert doubles them first.
    if (slots_.empty() || (entries_.size() + 1) * 2 > slots_.size()) grow();
    for (size_t slot = home(hash);; slot = (slot + 1) & (slots_.size() - 1)) {
        uint32_t held = slots_[slot];
        if (held == 0) {
            entries_.push_back({text, hash, value});
            slots_[slot] = static_cast<uint32_t>(entries_.size());
            return value;
        }
        const Entry& entry = entries_[held - 1];
        if (entry.hash == hash && entry.text == text) return entry.value;
    }
}

std::optional<uint32_t> StringIndex::find(std::string_view text) const {
    if (slots_.empty()) return std::nullopt;
    const size_t hash = hashOf(text);
    for (size_t slot = home(hash);; slot = (slot + 1) & (slots_.size() - 1)) {
        uint32_t held = slots_[slot];
        if (held == 0) return std::nullopt;
        const Entry& entry = entries_[held - 1];
        if (entry.hash == hash && entry.text == text) return entry.value;
    }
}

void StringIndex::grow() {
    slots_.assign(std::max<size_t>(16, slots_.size() * 2), 0);
    for (size_t i = 0; i < entries_.size(); ++i) {
        // The stored hash is reused, and no texts are compared because the entries are already
        // distinct.
        size_t slot = home(entries_[i].hash);
        while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
        slots_[slot] = static_cast<uint32_t>(i + 1);
    }
}

}  // namespace sparvel
