#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Candidate.h"
#include "Date.h"
#include "FileStamp.h"

namespace sparvel {

// One version key with its documents as candidates (category versions, the
// key as duplicate key), in the order they were found.
struct VersionList {
    std::string key;
    std::vector<Candidate> members;
};

// The documents a deep scan found with a version key. A home folder holds
// many documents and few versions, so each document is kept compactly (its
// path, date and stamp; a folder's path once for the documents listed from
// it, each key's text once) and candidates are built only for the keys that
// can hold versions. Its storage is a few large blocks, released at once.
class VersionMap {
public:
    void add(std::string_view key, std::string_view url, Date modified, const FileStamp& stamp);

    // The lists of `minimum` to `maximum` documents, in key order (bytes).
    std::vector<VersionList> lists(size_t minimum, size_t maximum) const;

private:
    struct Text {
        uint64_t offset = 0;
        uint32_t length = 0;
    };
    struct Key {
        Text text;
        uint32_t count = 0;
        uint32_t last = 0;  // the key's latest document
    };
    struct Document {
        uint32_t key = 0;
        uint32_t previous = 0;  // the key's document before this one; `none` for the first
        uint32_t folder = 0;    // in folders_
        Text name;
        Date modified;
        FileStamp stamp;
    };
    struct Slot {
        uint32_t hash = 0;  // high bits of the key's hash
        uint32_t key = 0;   // position in keys_ + 1; 0 for an empty slot
    };
    static constexpr uint32_t none = UINT32_MAX;

    std::string_view view(Text text) const { return std::string_view(text_).substr(text.offset, text.length); }
    Text store(std::string_view text);
    uint32_t keyFor(std::string_view key);
    uint32_t folderFor(std::string_view folder);
    void grow();
    void place(uint64_t hash, uint32_t key);
    Candidate candidate(const Document& document, const SharedText& key) const;

    std::string text_;  // every stored text, one after the other
    std::vector<Key> keys_;
    std::vector<Text> folders_;
    std::vector<Document> documents_;
    std::vector<Slot> slots_;
};

}  // namespace sparvel
