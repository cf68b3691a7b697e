#include "VersionMap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include "ParallelFor.h"
#include "Path.h"
#include "UnicodeText.h"

namespace sparvel {

// The map is one stream of records written back to back across its blocks;
// a record may straddle two blocks. Numbers are written seven bits a byte
// (signed ones folded so that small magnitudes stay short), so every value
// of every field fits, and comes back exactly, however large it is.
//
// A folder record:   device, path length, path (up to and including its last slash)
// A document record: its key, distance back to the start of its folder
//     record, name length, name, inode, link count - 1, modified seconds,
//     modified nanoseconds, changed seconds and nanoseconds (each less the
//     modified ones), logical size, allocated less logical size, modified date
//     less the stamp's modified time in nanoseconds.
// A document's device is its folder record's: a document on another device
// than the folder record before it starts a new folder record. Its key is
// nearly always the start of its name and its extension, lowercased: then
// only the length of that start is written, plus one; else 0, the key's
// length and the key.
//
// Differences are taken in unsigned (wrapping) arithmetic and added back the
// same way, so no value can overflow on its way in or out.
//
// Beside the stream, each document has an entry in the bucket of the highest
// bits of its key's hash: the hash's next bits above the record's position.
// Sorted, a bucket's entries put the documents of one hash together, each
// after those found before it.

namespace {

uint64_t folded(int64_t value) { return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63); }
int64_t unfolded(uint64_t value) { return static_cast<int64_t>((value >> 1) ^ (~(value & 1) + 1)); }
int64_t difference(int64_t value, int64_t base) {
    return static_cast<int64_t>(static_cast<uint64_t>(value) - static_cast<uint64_t>(base));
}
int64_t sum(int64_t base, int64_t difference) {
    return static_cast<int64_t>(static_cast<uint64_t>(base) + static_cast<uint64_t>(difference));
}

// Records are encoded into a buffer sized for the longest they can be, a
// byte at a time through a pointer: appending each number to a string cost
// the walk more than anything else it does for a document.
constexpr size_t longestNumber = 10;  // bytes of a 64-bit number, seven bits a byte

char* putNumber(char* out, uint64_t value) {
    for (; value >= 0x80; value >>= 7) *out++ = static_cast<char>(value | 0x80);
    *out++ = static_cast<char>(value);
    return out;
}
char* putSigned(char* out, int64_t value) { return putNumber(out, folded(value)); }
char* putText(char* out, std::string_view text) {
    out = putNumber(out, text.size());
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// The stamp's modified time in nanoseconds, wrapping as the date's own count would.
int64_t stampNanoseconds(const PosixTime& time) {
    return sum(static_cast<int64_t>(static_cast<uint64_t>(time.seconds) * 1'000'000'000u), time.nanoseconds);
}
static_assert(sizeof(Date::rep) == sizeof(int64_t), "dates are kept as 64-bit counts");

// `text` lowercased at the end of `out`. An ASCII text, as nearly every name
// is, is lowercased here in place of text::lowercased, which gives the same
// but allocates.
void appendLowercased(std::string& out, std::string_view text) {
    const size_t start = out.size();
    out.resize(start + text.size());
    bool ascii = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        ascii &= static_cast<unsigned char>(c) < 0x80;
        out[start + i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (ascii) return;
    out.resize(start);
    out += text::lowercased(text);
}

// The key made of the first `baseLength` bytes of a name and its extension,
// lowercased; empty when the name has no extension after them.
void keyFromName(std::string_view name, size_t baseLength, std::string& key) {
    key.clear();
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot < baseLength) return;
    appendLowercased(key, name.substr(0, baseLength));
    key += '|';
    appendLowercased(key, name.substr(dot + 1));
}

}  // namespace

// Reads the stream from one position on, across block ends.
class VersionMap::Reader {
public:
    Reader(const VersionMap& map, uint64_t at) : map_(map), at_(at) {}

    void skip(uint64_t count) { at_ += count; }

    uint64_t number() {
        uint64_t value = 0;
        for (unsigned shift = 0;; shift += 7) {
            const auto byte = static_cast<uint8_t>(*place());
            ++at_;
            value |= static_cast<uint64_t>(byte & 0x7f) << shift;
            if (byte < 0x80) return value;
        }
    }
    int64_t signedNumber() { return unfolded(number()); }

    // The next `length` bytes: a view into the block when they lie in one,
    // else a copy in `scratch`.
    std::string_view text(size_t length, std::string& scratch) {
        if (length == 0) return {};
        const size_t offset = at_ & (map_.blockSize() - 1);
        if (offset + length <= map_.blockSize()) {
            const std::string_view view(place(), length);
            at_ += length;
            return view;
        }
        scratch.clear();
        while (scratch.size() < length) {
            const size_t room = map_.blockSize() - (at_ & (map_.blockSize() - 1));
            const size_t take = std::min(room, length - scratch.size());
            scratch.append(place(), take);
            at_ += take;
        }
        return scratch;
    }
    std::string_view text(std::string& scratch) { return text(number(), scratch); }

private:
    const char* place() const {
        return map_.blocks_[at_ >> map_.layout_.blockBits].get() + (at_ & (map_.blockSize() - 1));
    }

    const VersionMap& map_;
    uint64_t at_;
};

namespace {

constexpr unsigned positionBits = 40;  // a stream of up to 1 TiB, far beyond any memory
constexpr unsigned entryHashBits = 64 - positionBits;
constexpr uint64_t positionMask = (uint64_t{1} << positionBits) - 1;

uint64_t positionOf(uint64_t entry) { return entry & positionMask; }
uint64_t hashOf(uint64_t entry) { return entry >> positionBits; }

// Where the entries of each digit start once partitioned, and, last, where the last ones end.
using DigitStarts = std::array<size_t, 257>;

// Puts the entries of [begin, end) in the order of one digit of 1 to 8 bits,
// the bits of `mask` above `shift`, with `scratch` as room of the same size.
DigitStarts partition(uint64_t* begin, uint64_t* end, uint64_t* scratch, unsigned shift, uint64_t mask) {
    DigitStarts starts{};
    for (const uint64_t* entry = begin; entry != end; ++entry) ++starts[((*entry >> shift) & mask) + 1];
    for (size_t digit = 1; digit < starts.size(); ++digit) starts[digit] += starts[digit - 1];
    std::array<size_t, 256> next;
    std::copy(starts.begin(), starts.end() - 1, next.begin());
    for (const uint64_t* entry = begin; entry != end; ++entry) scratch[next[(*entry >> shift) & mask]++] = *entry;
    std::copy(scratch, scratch + (end - begin), begin);
    return starts;
}

// The next digit of entries that agree on every bit from `unsorted` up: up
// to 8 bits of hash below them, never position bits (one hash stays together).
std::pair<unsigned, uint64_t> nextDigit(unsigned unsorted) {
    const unsigned width = std::min(8u, unsorted - positionBits);
    return {unsorted - width, (uint64_t{1} << width) - 1};
}

// Sorts entries that agree on every bit from `unsorted` up, a digit of their
// hash at a time while many are left, then by comparison.
void sortEntries(uint64_t* begin, uint64_t* end, uint64_t* scratch, unsigned unsorted = 64) {
    if (end - begin <= 32 || unsorted <= positionBits) {
        std::sort(begin, end);
        return;
    }
    const auto [shift, mask] = nextDigit(unsorted);
    const DigitStarts starts = partition(begin, end, scratch, shift, mask);
    for (size_t digit = 0; digit <= mask; ++digit)
        sortEntries(begin + starts[digit], begin + starts[digit + 1], scratch + starts[digit], shift);
}

}  // namespace

// The documents of one key that go into one list: the positions in the
// entries [first, first + count).
struct VersionMap::Group {
    std::string key;
    const uint64_t* first = nullptr;
    size_t count = 0;
};

void VersionMap::append(std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t offset = size_ & (blockSize() - 1);
        if (offset == 0 && (size_ >> layout_.blockBits) == blocks_.size())
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize()));
        const size_t take = std::min(blockSize() - offset, bytes.size());
        std::memcpy(blocks_.back().get() + offset, bytes.data(), take);
        size_ += take;
        bytes.remove_prefix(take);
    }
}

// The documents of one folder are found one after the other, so its path is
// written again only when the folder changes.
void VersionMap::startFolder(std::string_view folder, int64_t device) {
    if (hasFolder_ && folder == folder_ && device == folderDevice_) return;
    record_.resize(2 * longestNumber + folder.size());
    char* out = putSigned(record_.data(), device);
    out = putText(out, folder);
    folderAt_ = size_;
    append({record_.data(), static_cast<size_t>(out - record_.data())});
    folder_.assign(folder);
    folderDevice_ = device;
    hasFolder_ = true;
}

VersionKeyFacts VersionMap::keyFacts(std::string_view key, std::string_view url) {
    VersionKeyFacts facts;
    facts.hash = std::hash<std::string_view>{}(key);
    const size_t bar = key.rfind('|');
    if (bar == std::string_view::npos) return facts;
    std::string derived;
    keyFromName(splitAtLastSlash(url).second, bar, derived);
    if (derived == key) facts.nameBase = static_cast<uint32_t>(bar + 1);
    return facts;
}

void VersionMap::add(std::string_view key, std::string_view url, Date modified, const FileStamp& stamp) {
    add(key, keyFacts(key, url), url, splitAtLastSlash(url).first.size(), modified, stamp);
}

void VersionMap::add(std::string_view key, const VersionKeyFacts& facts, std::string_view url, size_t nameStart,
                     Date modified, const FileStamp& stamp) {
    const std::string_view folder = url.substr(0, nameStart);
    const std::string_view name = url.substr(nameStart);
    startFolder(folder, stamp.device);
    const uint64_t position = size_;

    constexpr size_t numbers = 13;
    record_.resize(numbers * longestNumber + key.size() + name.size());
    char* out = record_.data();
    if (facts.nameBase != 0) {
        out = putNumber(out, facts.nameBase);
    } else {
        out = putNumber(out, 0);
        out = putText(out, key);
    }
    out = putNumber(out, position - folderAt_);
    out = putText(out, name);
    out = putNumber(out, stamp.inode);
    out = putSigned(out, static_cast<int64_t>(stamp.linkCount - 1));
    out = putSigned(out, stamp.modified.seconds);
    out = putSigned(out, stamp.modified.nanoseconds);
    out = putSigned(out, difference(stamp.changed.seconds, stamp.modified.seconds));
    out = putSigned(out, difference(stamp.changed.nanoseconds, stamp.modified.nanoseconds));
    out = putSigned(out, stamp.logicalSize);
    out = putSigned(out, difference(stamp.allocated, stamp.logicalSize));
    out = putSigned(out, difference(modified.time_since_epoch().count(), stampNanoseconds(stamp.modified)));
    append({record_.data(), static_cast<size_t>(out - record_.data())});
    addEntry(facts.hash, position);
}

// Files the document's entry in the bucket of its hash's highest bits.
void VersionMap::addEntry(uint64_t hash, uint64_t position) {
    if (buckets_.empty()) {
        buckets_.resize(bucketCount);
        tails_.resize(bucketCount);
    }
    const size_t bucket = bucketOf(hash);
    Tail& tail = tails_[bucket];
    if (tail.next == tail.end) {
        buckets_[bucket].chunks.push_back(std::make_unique_for_overwrite<uint64_t[]>(chunkEntries));
        tail.next = buckets_[bucket].chunks.back().get();
        tail.end = tail.next + chunkEntries;
    }
    const uint64_t hashBelowBucket = (filedHash(hash) << bucketBits) >> (64 - entryHashBits);
    *tail.next++ = hashBelowBucket << positionBits | position;
}

size_t VersionMap::bucketSize(size_t bucket) const {
    const size_t chunks = buckets_[bucket].chunks.size();
    return chunks * chunkEntries - static_cast<size_t>(tails_[bucket].end - tails_[bucket].next);
}

std::string_view VersionMap::keyAt(uint64_t position, std::string& scratch) const {
    Reader reader(*this, position);
    const uint64_t baseLength = reader.number();
    if (baseLength == 0) return reader.text(scratch);
    reader.number();  // distance to the folder record
    std::string nameScratch;
    keyFromName(reader.text(nameScratch), baseLength - 1, scratch);
    return scratch;
}

Candidate VersionMap::candidate(uint64_t position, const SharedText& key) const {
    std::string folderScratch;
    std::string nameScratch;
    Reader reader(*this, position);
    if (reader.number() == 0) reader.skip(reader.number());  // a key written out
    Reader folderReader(*this, position - reader.number());

    Candidate candidate;
    candidate.category = Category::versions;
    FileStamp& stamp = candidate.stamp;
    stamp.device = folderReader.signedNumber();
    const std::string_view folder = folderReader.text(folderScratch);
    const std::string_view name = reader.text(nameScratch);
    candidate.url.reserve(folder.size() + name.size());
    candidate.url.append(folder).append(name);
    stamp.inode = reader.number();
    stamp.linkCount = static_cast<uint64_t>(reader.signedNumber()) + 1;
    stamp.modified.seconds = reader.signedNumber();
    stamp.modified.nanoseconds = reader.signedNumber();
    stamp.changed.seconds = sum(stamp.modified.seconds, reader.signedNumber());
    stamp.changed.nanoseconds = sum(stamp.modified.nanoseconds, reader.signedNumber());
    stamp.logicalSize = reader.signedNumber();
    stamp.allocated = sum(stamp.logicalSize, reader.signedNumber());
    candidate.modified = Date(Date::duration(sum(stampNanoseconds(stamp.modified), reader.signedNumber())));
    candidate.duplicateKey = key;
    return candidate;
}

// The lists of one bucket: its entries copied out to `entries` (with
// `scratch` as room of the same size), sorted, and each run of one hash
// grouped by key.
std::vector<VersionMap::Group> VersionMap::bucketLists(size_t bucket, uint64_t* entries, uint64_t* scratch,
                                                       size_t minimum, size_t maximum) const {
    const size_t size = bucketSize(bucket);
    const auto& chunks = buckets_[bucket].chunks;
    for (size_t chunk = 0; chunk < chunks.size(); ++chunk) {
        const uint64_t* from = chunks[chunk].get();
        const size_t count = std::min(chunkEntries, size - chunk * chunkEntries);
        std::copy(from, from + count, entries + chunk * chunkEntries);
    }
    uint64_t* const end = entries + size;
    sortEntries(entries, end, scratch);
    std::vector<Group> groups;
    for (uint64_t* first = entries; first != end;) {
        uint64_t* last = first + 1;
        while (last != end && hashOf(*last) == hashOf(*first)) ++last;
        groupRun(first, last, minimum, maximum, groups);
        first = last;
    }
    return groups;
}

// One run of documents whose keys share a hash, grouped by exact key, each
// group's documents in the order found. Nearly always the run is one key;
// when it is not, the run's entries are reordered so that each key's are
// together.
void VersionMap::groupRun(uint64_t* begin, uint64_t* end, size_t minimum, size_t maximum,
                          std::vector<Group>& groups) const {
    const size_t length = static_cast<size_t>(end - begin);
    if (length < minimum) return;
    std::string firstScratch;
    std::string scratch;
    const std::string_view first = keyAt(positionOf(*begin), firstScratch);
    bool oneKey = true;
    for (const uint64_t* entry = begin + 1; entry != end && oneKey; ++entry)
        oneKey = keyAt(positionOf(*entry), scratch) == first;
    if (oneKey) {
        if (length <= maximum) groups.push_back({std::string(first), begin, length});
        return;
    }

    std::vector<std::pair<std::string, uint64_t>> documents;
    documents.reserve(length);
    for (const uint64_t* entry = begin; entry != end; ++entry)
        documents.emplace_back(std::string(keyAt(positionOf(*entry), scratch)), *entry);
    std::stable_sort(documents.begin(), documents.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t at = 0; at < length; ++at) begin[at] = documents[at].second;
    for (size_t from = 0; from < length;) {
        size_t to = from + 1;
        while (to < length && documents[to].first == documents[from].first) ++to;
        const size_t count = to - from;
        if (count >= minimum && count <= maximum)
            groups.push_back({std::move(documents[from].first), begin + from, count});
        from = to;
    }
}

std::vector<VersionList> VersionMap::lists(size_t minimum, size_t maximum) const {
    // Each bucket is sorted on its own, on several threads, in one room for all.
    std::vector<size_t> starts(buckets_.size() + 1, 0);
    for (size_t bucket = 0; bucket < buckets_.size(); ++bucket)
        starts[bucket + 1] = starts[bucket] + bucketSize(bucket);
    const auto entries = std::make_unique_for_overwrite<uint64_t[]>(starts.back());
    const auto scratch = std::make_unique_for_overwrite<uint64_t[]>(starts.back());
    std::vector<std::vector<Group>> bucketGroups(buckets_.size());
    parallelFor(buckets_.size(), [&](size_t bucket) {
        bucketGroups[bucket] = bucketLists(bucket, entries.get() + starts[bucket],
                                           scratch.get() + starts[bucket], minimum, maximum);
    });
    std::vector<Group> groups;
    for (std::vector<Group>& some : bucketGroups)
        groups.insert(groups.end(), std::make_move_iterator(some.begin()), std::make_move_iterator(some.end()));
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.key < b.key; });

    // Built on this thread, whose cache and heap the search that reads them uses.
    std::vector<VersionList> result(groups.size());
    for (size_t index = 0; index < groups.size(); ++index) {
        const Group& group = groups[index];
        VersionList& list = result[index];
        list.key = group.key;
        const SharedText sharedKey = list.key;
        list.members.reserve(group.count);
        for (const uint64_t* entry = group.first; entry != group.first + group.count; ++entry)
            list.members.push_back(candidate(positionOf(*entry), sharedKey));
    }
    return result;
}

}  // namespace sparvel
