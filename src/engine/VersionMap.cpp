#include "VersionMap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>

#include "ParallelFor.h"

namespace sparvel {

// The map is one stream of records written back to back across its blocks;
// a record may straddle two blocks. Numbers are written seven bits a byte
// (signed ones folded so that small magnitudes stay short), so every value
// of every field fits, and comes back exactly, however large it is.
//
// A folder record:   0, device, path length, path (up to and including its last slash)
// A document record: key length + 1, key, body length, body:
//     distance back to the start of its folder record, name length, name, inode,
//     link count - 1, modified seconds, modified nanoseconds, changed seconds and
//     nanoseconds (each less the modified ones), logical size, allocated less
//     logical size, modified date less the stamp's modified time in nanoseconds.
// A document's device is its folder record's: a document on another device
// than the folder record before it starts a new folder record.
//
// Differences are taken in unsigned (wrapping) arithmetic and added back the
// same way, so no value can overflow on its way in or out.

namespace {

uint64_t folded(int64_t value) { return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63); }
int64_t unfolded(uint64_t value) { return static_cast<int64_t>((value >> 1) ^ (~(value & 1) + 1)); }
int64_t difference(int64_t value, int64_t base) {
    return static_cast<int64_t>(static_cast<uint64_t>(value) - static_cast<uint64_t>(base));
}
int64_t sum(int64_t base, int64_t difference) {
    return static_cast<int64_t>(static_cast<uint64_t>(base) + static_cast<uint64_t>(difference));
}

void putNumber(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}
void putSigned(std::string& out, int64_t value) { putNumber(out, folded(value)); }
void putText(std::string& out, std::string_view text) {
    putNumber(out, text.size());
    out.append(text);
}

// The stamp's modified time in nanoseconds, wrapping as the date's own count would.
int64_t stampNanoseconds(const PosixTime& time) {
    return sum(static_cast<int64_t>(static_cast<uint64_t>(time.seconds) * 1'000'000'000u), time.nanoseconds);
}
static_assert(sizeof(Date::rep) == sizeof(int64_t), "dates are kept as 64-bit counts");

// The folder part of a path (up to its last slash) and the name after it.
std::pair<std::string_view, std::string_view> splitAtLastSlash(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {{}, path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

}  // namespace

// Reads the stream from one position on, across block ends.
class VersionMap::Reader {
public:
    Reader(const VersionMap& map, uint64_t at) : map_(map), at_(at) {}

    uint64_t position() const { return at_; }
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

// How a document is sorted: one 64-bit entry, its key's hash in the high
// bits and its position in the low ones, as many as the stream's size needs.
struct VersionMap::EntryLayout {
    unsigned positionBits = 0;
    unsigned hashBits = 0;

    EntryLayout(uint64_t size, unsigned wantedHashBits)
        : positionBits(static_cast<unsigned>(std::max<uint64_t>(1, std::bit_width(size)))),
          hashBits(std::min(wantedHashBits, 64 - positionBits)) {}
    uint64_t entry(uint64_t hash, uint64_t position) const {
        return hashBits == 0 ? position : (hash >> (64 - hashBits)) << positionBits | position;
    }
    uint64_t position(uint64_t entry) const { return entry & ((uint64_t{1} << positionBits) - 1); }
    uint64_t hash(uint64_t entry) const { return entry >> positionBits; }
};

namespace {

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
std::pair<unsigned, uint64_t> nextDigit(unsigned unsorted, unsigned positionBits) {
    const unsigned width = std::min(8u, unsorted - positionBits);
    return {unsorted - width, (uint64_t{1} << width) - 1};
}

// Sorts entries that agree on every bit from `unsorted` up, a digit of their
// hash at a time while many are left, then by comparison.
void sortEntries(uint64_t* begin, uint64_t* end, uint64_t* scratch, unsigned unsorted, unsigned positionBits) {
    if (end - begin <= 32 || unsorted <= positionBits) {
        std::sort(begin, end);
        return;
    }
    const auto [shift, mask] = nextDigit(unsorted, positionBits);
    const DigitStarts starts = partition(begin, end, scratch, shift, mask);
    for (size_t digit = 0; digit <= mask; ++digit)
        sortEntries(begin + starts[digit], begin + starts[digit + 1], scratch + starts[digit], shift, positionBits);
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
    record_.clear();
    putNumber(record_, 0);
    putSigned(record_, device);
    putText(record_, folder);
    folderAt_ = size_;
    noteRecordStart(false);
    append(record_);
    folder_.assign(folder);
    folderDevice_ = device;
    hasFolder_ = true;
}

void VersionMap::add(std::string_view key, std::string_view url, Date modified, const FileStamp& stamp) {
    const auto [folder, name] = splitAtLastSlash(url);
    startFolder(folder, stamp.device);

    record_.clear();
    putNumber(record_, size_ - folderAt_);
    putText(record_, name);
    putNumber(record_, stamp.inode);
    putSigned(record_, static_cast<int64_t>(stamp.linkCount - 1));
    putSigned(record_, stamp.modified.seconds);
    putSigned(record_, stamp.modified.nanoseconds);
    putSigned(record_, difference(stamp.changed.seconds, stamp.modified.seconds));
    putSigned(record_, difference(stamp.changed.nanoseconds, stamp.modified.nanoseconds));
    putSigned(record_, stamp.logicalSize);
    putSigned(record_, difference(stamp.allocated, stamp.logicalSize));
    putSigned(record_, difference(modified.time_since_epoch().count(), stampNanoseconds(stamp.modified)));

    std::string head;
    putNumber(head, key.size() + 1);
    noteRecordStart(true);
    append(head);
    append(key);
    head.clear();
    putNumber(head, record_.size());
    append(head);
    append(record_);
}

// Where each block's first record starts, so that blocks can be read apart.
void VersionMap::noteRecordStart(bool document) {
    const size_t block = size_ >> layout_.blockBits;
    if (starts_.size() <= block) starts_.resize(block + 1);
    if (starts_[block].firstRecord == none) starts_[block].firstRecord = size_;
    if (document) ++starts_[block].documents;
}

std::string_view VersionMap::keyAt(uint64_t position, std::string& scratch) const {
    Reader reader(*this, position);
    return reader.text(reader.number() - 1, scratch);
}

Candidate VersionMap::candidate(uint64_t position, const SharedText& key) const {
    std::string folderScratch;
    std::string nameScratch;
    Reader reader(*this, position);
    reader.skip(reader.number() - 1);  // the key
    reader.number();                   // the body's length
    Reader folderReader(*this, position - reader.number());
    folderReader.number();  // a folder record's mark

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

// The documents whose records start in one block, each as its key's hash
// (high bits) and its position (low bits), in the order found.
void VersionMap::hashBlock(size_t block, const EntryLayout& layout, uint64_t* out) const {
    const BlockStart& start = starts_[block];
    if (start.firstRecord == none) return;
    const uint64_t end = std::min(size_, static_cast<uint64_t>(block + 1) << layout_.blockBits);
    std::string scratch;
    for (Reader reader(*this, start.firstRecord); reader.position() < end;) {
        const uint64_t position = reader.position();
        const uint64_t mark = reader.number();
        if (mark == 0) {
            reader.number();               // device
            reader.skip(reader.number());  // path
            continue;
        }
        const uint64_t hash = std::hash<std::string_view>{}(reader.text(mark - 1, scratch));
        *out++ = layout.entry(hash, position);
        reader.skip(reader.number());  // body
    }
}

// Every document as an entry, in the order found. The blocks are read on
// several threads.
std::vector<uint64_t> VersionMap::entries(const EntryLayout& layout) const {
    std::vector<size_t> offsets(starts_.size() + 1, 0);
    for (size_t block = 0; block < starts_.size(); ++block) offsets[block + 1] = offsets[block] + starts_[block].documents;
    std::vector<uint64_t> entries(offsets.back());
    parallelFor(starts_.size(), [&](size_t block) { hashBlock(block, layout, entries.data() + offsets[block]); });
    return entries;
}

// The lists of one run of entries that differ in their hash's highest bits
// from all others. Sorted, the entries are all different and put the
// documents of one hash together, each after those found before it.
std::vector<VersionMap::Group> VersionMap::bucketLists(uint64_t* begin, uint64_t* end, uint64_t* scratch,
                                                       const EntryLayout& layout, unsigned unsorted, size_t minimum,
                                                       size_t maximum) const {
    sortEntries(begin, end, scratch, unsorted, layout.positionBits);
    std::vector<Group> groups;
    for (uint64_t* first = begin; first != end;) {
        uint64_t* last = first + 1;
        while (last != end && layout.hash(*last) == layout.hash(*first)) ++last;
        groupRun(first, last, layout, minimum, maximum, groups);
        first = last;
    }
    return groups;
}

// One run of documents whose keys share a hash, grouped by exact key, each
// group's documents in the order found. Nearly always the run is one key;
// when it is not, the run's entries are reordered so that each key's are
// together.
void VersionMap::groupRun(uint64_t* begin, uint64_t* end, const EntryLayout& layout, size_t minimum, size_t maximum,
                          std::vector<Group>& groups) const {
    const size_t length = static_cast<size_t>(end - begin);
    if (length < minimum) return;
    std::string firstScratch;
    std::string scratch;
    const std::string_view first = keyAt(layout.position(*begin), firstScratch);
    bool oneKey = true;
    for (const uint64_t* entry = begin + 1; entry != end && oneKey; ++entry)
        oneKey = keyAt(layout.position(*entry), scratch) == first;
    if (oneKey) {
        if (length <= maximum) groups.push_back({std::string(first), begin, length});
        return;
    }

    std::vector<std::pair<std::string, uint64_t>> documents;
    documents.reserve(length);
    for (const uint64_t* entry = begin; entry != end; ++entry)
        documents.emplace_back(std::string(keyAt(layout.position(*entry), scratch)), *entry);
    std::stable_sort(documents.begin(), documents.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t at = 0; at < length; ++at) begin[at] = documents[at].second;
    for (size_t from = 0; from < length;) {
        size_t to = from + 1;
        while (to < length && documents[to].first == documents[from].first) ++to;
        const size_t count = to - from;
        if (count >= minimum && count <= maximum) groups.push_back({std::move(documents[from].first), begin + from, count});
        from = to;
    }
}

std::vector<VersionList> VersionMap::lists(size_t minimum, size_t maximum) const {
    const EntryLayout layout(size_, layout_.hashBits);
    std::vector<uint64_t> entries = this->entries(layout);
    std::vector<uint64_t> scratch(entries.size());
    // The first digit here, the rest of each bucket on its own thread.
    const auto [shift, mask] = nextDigit(layout.positionBits + layout.hashBits, layout.positionBits);
    const DigitStarts buckets = partition(entries.data(), entries.data() + entries.size(), scratch.data(), shift, mask);
    std::vector<std::vector<Group>> bucketGroups(mask + 1);
    parallelFor(bucketGroups.size(), [&](size_t bucket) {
        const size_t from = buckets[bucket];
        const size_t to = buckets[bucket + 1];
        bucketGroups[bucket] = bucketLists(entries.data() + from, entries.data() + to, scratch.data() + from, layout,
                                           shift, minimum, maximum);
    });
    std::vector<Group> groups;
    for (std::vector<Group>& some : bucketGroups)
        groups.insert(groups.end(), std::make_move_iterator(some.begin()), std::make_move_iterator(some.end()));
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.key < b.key; });

    std::vector<VersionList> result(groups.size());
    parallelFor(groups.size(), [&](size_t index) {
        const Group& group = groups[index];
        VersionList& list = result[index];
        list.key = group.key;
        const SharedText sharedKey = list.key;
        list.members.reserve(group.count);
        for (const uint64_t* entry = group.first; entry != group.first + group.count; ++entry)
            list.members.push_back(candidate(layout.position(*entry), sharedKey));
    });
    return result;
}

}  // namespace sparvel
