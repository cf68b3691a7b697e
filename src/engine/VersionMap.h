#pragma once
#include <cstdint>
#include <memory>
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
// many documents and few versions, so during the walk each document is only
// written down, compactly, one after the other: its key, its name, its date
// and stamp as variable-length numbers, and the path of its folder once for
// the documents listed from it. Documents are grouped by key only when the
// lists are asked for (sorted by their key's hash on several threads, then
// told apart by the key itself), and candidates are built only for the keys
// that can hold versions. The bytes live in blocks of one fixed size, never
// copied as the map grows, and released at once.
class VersionMap {
public:
    // How the map lays out its bytes. Only tests change it: a tiny block
    // makes records straddle blocks, a tiny hash makes keys share one.
    struct Layout {
        unsigned blockBits = 20;  // blocks of 2^blockBits bytes
        unsigned hashBits = 64;   // most bits of a key's hash that documents are sorted by
    };

    VersionMap() = default;
    explicit VersionMap(Layout layout) : layout_(layout) {}

    void add(std::string_view key, std::string_view url, Date modified, const FileStamp& stamp);

    // The lists of `minimum` to `maximum` documents, in key order (bytes).
    std::vector<VersionList> lists(size_t minimum, size_t maximum) const;

private:
    class Reader;
    struct EntryLayout;
    struct Group;
    static constexpr uint64_t none = UINT64_MAX;
    struct BlockStart {
        uint64_t firstRecord = none;  // where the first record that starts in the block starts
        size_t documents = 0;         // document records that start in the block
    };

    size_t blockSize() const { return size_t{1} << layout_.blockBits; }
    void append(std::string_view bytes);
    void noteRecordStart(bool document);
    void startFolder(std::string_view folder, int64_t device);
    std::string_view keyAt(uint64_t position, std::string& scratch) const;
    void hashBlock(size_t block, const EntryLayout& layout, uint64_t* out) const;
    std::vector<uint64_t> entries(const EntryLayout& layout) const;
    std::vector<Group> bucketLists(uint64_t* begin, uint64_t* end, uint64_t* scratch, const EntryLayout& layout,
                                   unsigned unsorted, size_t minimum, size_t maximum) const;
    void groupRun(uint64_t* begin, uint64_t* end, const EntryLayout& layout, size_t minimum, size_t maximum,
                  std::vector<Group>& groups) const;
    Candidate candidate(uint64_t position, const SharedText& key) const;

    Layout layout_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    uint64_t size_ = 0;          // bytes written
    std::vector<BlockStart> starts_;  // one for each block
    std::string record_;         // the record being encoded, reused
    std::string folder_;         // the folder of the latest folder record
    int64_t folderDevice_ = 0;   // and its device
    uint64_t folderAt_ = 0;      // and where it starts
    bool hasFolder_ = false;
};

}  // namespace sparvel
