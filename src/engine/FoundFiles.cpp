#include "FoundFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "Leftovers.h"
#include "Path.h"

namespace sparvel {
namespace {

// Only these few values: the rest (a private size, a clone, a group key) the
// walk never sets on Linux, and such a candidate is kept as it came.
bool fitsCompactForm(const Candidate& candidate) {
    return !candidate.privateBytes && !candidate.cloneID && !candidate.duplicateKey;
}

// Hands the pages of the blocks released while the files are handed over to
// the list's room ahead of where it is written, where the list's next
// candidates land on them. Freshly mapped pages cost a fault and the
// clearing of each page; on a virtual machine that returns freed pages to
// its host, a trip to the host as well: a large part of the cost of handing
// a million-file scan's files over.
class PageRecycler {
public:
    explicit PageRecycler(const std::vector<Candidate>& files)
        : files_(files), end_(pageBelow(reinterpret_cast<uintptr_t>(files.data() + files.capacity()))) {}

    void release(MappedBlock& block) {
        const uintptr_t written = pageAbove(reinterpret_cast<uintptr_t>(files_.data() + files_.size()));
        next_ = std::max(next_, written);
        const size_t size = block.size();
        if (size % pageSize() == 0 && next_ + size <= end_ && block.moveTo(reinterpret_cast<char*>(next_))) {
            next_ += size;
            return;
        }
        block = MappedBlock();
    }

private:
    static uintptr_t pageSize() { return systemPageSize(); }
    static uintptr_t pageBelow(uintptr_t address) { return address & ~(pageSize() - 1); }
    static uintptr_t pageAbove(uintptr_t address) { return pageBelow(address + pageSize() - 1); }

    const std::vector<Candidate>& files_;
    const uintptr_t end_;  // of the whole pages of the list's room
    uintptr_t next_ = 0;   // where the next block goes; none before the list's unwritten room
};

}  // namespace

FoundFiles::Text FoundFiles::store(std::string_view text) {
    // A text too long for a block gets a block of its own.
    if (texts_.empty() || textUsed_ + text.size() > textBlockSize || text.size() > textBlockSize) {
        texts_.push_back(MappedBlock(std::max(textBlockSize, text.size())));
        textUsed_ = 0;
    }
    const Text stored{static_cast<uint32_t>(texts_.size() - 1), textUsed_, static_cast<uint32_t>(text.size())};
    if (!text.empty()) std::memcpy(texts_.back().data() + textUsed_, text.data(), text.size());
    textUsed_ += static_cast<uint32_t>(text.size());
    return stored;
}

// The files of one folder are listed one after the other, so its path is
// stored again only when the folder changes.
uint32_t FoundFiles::folderFor(std::string_view folder) {
    if (folders_.empty() || view(folders_.back()) != folder) folders_.push_back(store(folder));
    return static_cast<uint32_t>(folders_.size() - 1);
}

uint32_t FoundFiles::cacheFolderFor(const SharedText& cacheFolder) {
    if (!cacheFolder) return 0;
    if (cacheFolders_.empty() || !(cacheFolders_.back() == cacheFolder)) {
        cacheFolders_.push_back(cacheFolder);
        latestLeftovers_.push_back(distantPast());
    }
    return static_cast<uint32_t>(cacheFolders_.size());
}

void FoundFiles::noteLeftover(uint32_t cacheFolder, Category category, Date modified) {
    if (category != Category::leftovers || cacheFolder == 0) return;
    Date& latest = latestLeftovers_[cacheFolder - 1];
    latest = std::max(latest, modified);
}

void FoundFiles::dropRecentLeftovers(Date now) {
    // One folder may have several entries, when its files were not added one after the other.
    std::unordered_map<std::string_view, Date> latestByFolder;
    for (size_t at = 0; at < cacheFolders_.size(); ++at) {
        if (latestLeftovers_[at] == distantPast()) continue;
        auto [it, inserted] = latestByFolder.try_emplace(*cacheFolders_[at], latestLeftovers_[at]);
        it->second = std::max(it->second, latestLeftovers_[at]);
    }
    droppedFolders_.assign(cacheFolders_.size(), false);
    for (size_t at = 0; at < cacheFolders_.size(); ++at) {
        const auto it = latestByFolder.find(*cacheFolders_[at]);
        droppedFolders_[at] = it != latestByFolder.end() && isRecentLeftoverFolder(it->second, now);
    }
}

bool FoundFiles::isDropped(const Record& record) const {
    return record.category == Category::leftovers && record.cacheFolder != 0 && !droppedFolders_.empty() &&
           droppedFolders_[record.cacheFolder - 1];
}

FoundFiles::Record& FoundFiles::newRecord() {
    static_assert(std::is_trivially_destructible_v<Record>, "records are dropped with their block, never destroyed");
    if (size_ % recordsPerBlock == 0) records_.push_back(MappedBlock(recordsPerBlock * sizeof(Record)));
    Record* record = new (records_.back().data() + (size_ % recordsPerBlock) * sizeof(Record)) Record();
    ++size_;
    return *record;
}

void FoundFiles::push_back(Candidate&& candidate) {
    const size_t nameStart = splitAtLastSlash(candidate.url).first.size();
    push_back(std::move(candidate), nameStart);
}

void FoundFiles::push_back(Candidate&& candidate, size_t nameStart) {
    if (!fitsCompactForm(candidate)) {
        const Category category = candidate.category;
        const Date modified = candidate.modified;
        const uint32_t cacheFolder = category == Category::leftovers ? cacheFolderFor(candidate.cacheFolder) : 0;
        wholes_.push_back(std::move(candidate));
        Record& record = newRecord();
        record.whole = static_cast<uint32_t>(wholes_.size());
        record.category = category;
        record.cacheFolder = cacheFolder;
        noteLeftover(cacheFolder, category, modified);
        return;
    }
    const std::string_view url = candidate.url;
    const std::string_view folder = url.substr(0, nameStart);
    const std::string_view name = url.substr(nameStart);
    const uint32_t folderIndex = folderFor(folder);  // before the name: a folder's block never follows its files'
    Record& record = newRecord();
    record.folder = folderIndex;
    record.name = store(name);
    record.stamp = candidate.stamp;
    record.modified = candidate.modified;
    record.cacheFolder = cacheFolderFor(candidate.cacheFolder);
    record.category = candidate.category;
    noteLeftover(record.cacheFolder, record.category, record.modified);
}

Candidate FoundFiles::operator[](size_t index) const {
    const Record& kept = record(index);
    return kept.whole ? wholes_[kept.whole - 1] : candidateOf(kept);
}

bool FoundFiles::hasPath(size_t index, std::string_view path) const {
    const Record& kept = record(index);
    if (kept.whole) return wholes_[kept.whole - 1].url == path;
    const std::string_view folder = view(folders_[kept.folder]);
    const std::string_view name = view(kept.name);
    return path.size() == folder.size() + name.size() && path.starts_with(folder) && path.ends_with(name);
}

Candidate FoundFiles::candidateOf(const Record& record) const {
    Candidate candidate;
    const std::string_view folder = view(folders_[record.folder]);
    const std::string_view name = view(record.name);
    // Sized at construction: one allocation of exactly the path's size.
    candidate.url = std::string(folder.size() + name.size(), '\0');
    std::memcpy(candidate.url.data(), folder.data(), folder.size());
    std::memcpy(candidate.url.data() + folder.size(), name.data(), name.size());
    candidate.stamp = record.stamp;
    candidate.modified = record.modified;
    if (record.cacheFolder) candidate.cacheFolder = cacheFolders_[record.cacheFolder - 1];
    candidate.category = record.category;
    return candidate;
}

void FoundFiles::moveInto(std::vector<Candidate>& files) {
    files.reserve(files.size() + size_);
    PageRecycler recycler(files);
    uint32_t released = 0;  // text blocks before this one are released
    for (size_t index = 0; index < size_; ++index) {
        const Record& kept = record(index);
        if (kept.whole) {
            if (!isDropped(kept)) files.push_back(std::move(wholes_[kept.whole - 1]));
        } else {
            // Every later file's folder and name lie in this folder's block or after it.
            for (const uint32_t first = folders_[kept.folder].block; released < first; ++released)
                recycler.release(texts_[released]);
            if (!isDropped(kept)) files.push_back(candidateOf(kept));
        }
        if (index % recordsPerBlock == recordsPerBlock - 1) recycler.release(records_[index / recordsPerBlock]);
    }
    *this = FoundFiles();
}

}  // namespace sparvel
