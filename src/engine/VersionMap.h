#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Candidate.h"
#include "Date.h"
#include "FileStamp.h"
#include "Prefetch.h"
#include "VersionKey.h"

namespace sparvel {

// One version key with its documents as candidates (category versions, the
// key as duplicate key), in the order they were found.
struct VersionList {
    std::string key;
    std::vector<Candidate> members;
};

// The documents a deep scan found with a version key. A home folder holds
// many documents and few versions, so during the walk each document is only
// written down, compactly, one after the other (its name; its key, in a byte
// when the name gives it; its date and stamp as variable-length numbers; its
// folder's path once for the documents listed from it), and an entry of 8
// bytes is filed under its key's hash. Documents are grouped by key only when
// the lists are asked for (their entries sorted by hash on several threads,
// then told apart by the key itself), and candidates are built only for the
// keys that can hold versions. Everything lives in blocks of fixed sizes,
// never copied as the map grows, and released at once.
class VersionMap {
public:
    // How the map lays out its bytes. Only tests change it: a tiny block
    // makes records straddle blocks, a tiny hash makes keys share one.
    struct Layout {
        unsigned blockBits = 20;  // blocks of 2^blockBits bytes
        unsigned hashBits = 32;   // bits of a key's hash that documents are sorted by (32 at most)
    };

    VersionMap() = default;
    explicit VersionMap(Layout layout) : layout_(layout) {}

    // What add() needs to know of a key and a path, on any thread.
    static VersionKeyFacts keyFacts(std::string_view key, std::string_view url);

    void add(std::string_view key, std::string_view url, Date modified, const FileStamp& stamp);
    // `facts` is keyFacts(key, url); the last component of `url` starts at `nameStart`.
    void add(std::string_view key, const VersionKeyFacts& facts, std::string_view url, size_t nameStart,
             Date modified, const FileStamp& stamp);

    // Asks for the memory that adding a document of a key with this hash
    // writes first: a caller that knows its next documents fetches ahead.
    void prefetch(uint64_t hash) const {
        if (!tails_.empty()) prefetchLine(tails_[bucketOf(hash)].next);
    }

    // The lists of `minimum` to `maximum` documents, in key order (bytes).
    std::vector<VersionList> lists(size_t minimum, size_t maximum) const;

private:
    class Reader;
    struct Group;
    // The entries of the documents whose key's hash starts with one value of
    // `bucketBits` bits, in chunks of one fixed size.
    struct Bucket {
        std::vector<std::unique_ptr<uint64_t[]>> chunks;
    };
    // Where a bucket's next entry goes, kept apart from the buckets: every
    // document writes one, and the walk's cache keeps this small table.
    struct Tail {
        uint64_t* next = nullptr;
        uint64_t* end = nullptr;  // of the bucket's last chunk
    };
    static constexpr unsigned bucketBits = 8;
    static constexpr size_t bucketCount = size_t{1} << bucketBits;
    static constexpr size_t chunkEntries = 256;

    size_t blockSize() const { return size_t{1} << layout_.blockBits; }
    // The hash as the map files it: only its first `hashBits` bits.
    uint64_t filedHash(uint64_t hash) const {
        if (layout_.hashBits >= 64) return hash;
        return layout_.hashBits == 0 ? 0 : hash & ~uint64_t{0} << (64 - layout_.hashBits);
    }
    size_t bucketOf(uint64_t hash) const { return filedHash(hash) >> (64 - bucketBits); }
    size_t bucketSize(size_t bucket) const;
    void append(std::string_view bytes);
    void startFolder(std::string_view folder, int64_t device);
    void addEntry(uint64_t hash, uint64_t position);
    std::string_view keyAt(uint64_t position, std::string& scratch) const;
    std::vector<Group> bucketLists(size_t bucket, uint64_t* entries, uint64_t* scratch, size_t minimum,
                                   size_t maximum) const;
    void groupRun(uint64_t* begin, uint64_t* end, size_t minimum, size_t maximum, std::vector<Group>& groups) const;
    Candidate candidate(uint64_t position, const SharedText& key) const;

    Layout layout_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    uint64_t size_ = 0;             // bytes written
    std::vector<Bucket> buckets_;   // `bucketCount` once a document is added
    std::vector<Tail> tails_;       // one per bucket
    std::string record_;            // the record being encoded, reused
    std::string folder_;            // the folder of the latest folder record
    int64_t folderDevice_ = 0;      // and its device
    uint64_t folderAt_ = 0;         // and where it starts
    bool hasFolder_ = false;
};

}  // namespace sparvel
