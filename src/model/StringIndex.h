#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace sparvel {

// A lookup from text to a number, made for the hundred thousand ids and paths
// of one scan: one flat table, no allocation per entry. The index refers to
// the texts it is given; they must outlive it.
class StringIndex {
public:
    StringIndex() = default;
    // Room for `count` texts without growing.
    explicit StringIndex(size_t count);

    // The number stored for `text`, storing `value` first when it has none.
    uint32_t insert(std::string_view text, uint32_t value) { return insert(text, hashOf(text), value); }
    // The same with the text's hashOf already known.
    uint32_t insert(std::string_view text, size_t hash, uint32_t value);
    std::optional<uint32_t> find(std::string_view text) const;
    size_t size() const { return entries_.size(); }

    static size_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

private:
    struct Entry {
        std::string_view text;
        size_t hash;
        uint32_t value;
    };

    void grow();
    size_t home(size_t hash) const { return hash & (slots_.size() - 1); }

    std::vector<Entry> entries_;
    std::vector<uint32_t> slots_;  // entry index + 1; 0 for a free slot
};

}  // namespace sparvel
