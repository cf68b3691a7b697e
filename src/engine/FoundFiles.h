#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Candidate.h"
#include "MappedBlock.h"

namespace sparvel {

// The candidates a walk finds, kept compactly until the walk is over: a
// folder's path once for the files listed from it, each file's name, and
// what else makes the candidate (its stamp and date, its category, its cache
// folder as one shared text). A scan finds hundreds of thousands of files,
// and a whole candidate with its own path costs twice as much. The storage is
// a list of blocks released one after the other as the candidates are handed
// over, so the compact and the whole forms are never held at once; the blocks
// are mapped on their own, so each released one is the system's again at once,
// or its pages go on to hold the list's next candidates.
class FoundFiles {
public:
    FoundFiles() = default;
    FoundFiles(FoundFiles&&) = default;
    FoundFiles& operator=(FoundFiles&&) = default;

    size_t size() const { return size_; }

    // The candidate at `index`, built from what is kept.
    Candidate operator[](size_t index) const;

    // Whether the candidate at `index` has the path `path`, compared without
    // building it.
    bool hasPath(size_t index, std::string_view path) const;

    // A candidate kept in the compact form leaves its path in `candidate`
    // (copied, not taken); others are taken whole.
    void push_back(Candidate&& candidate);
    // The same, for a caller that knows where the last component of the
    // candidate's path starts.
    void push_back(Candidate&& candidate, size_t nameStart);

    // Leaves out of what moveInto hands over the leftovers of every folder
    // touched less than 30 days before `now`, as dropRecentLeftovers does
    // to a list: the latest date of each folder's leftovers is kept as they
    // are added, so this reads no candidate.
    void dropRecentLeftovers(Date now);

    // Moves every candidate, in order, to the end of `files`, releasing each
    // block once it is handed over; the list is empty afterwards.
    void moveInto(std::vector<Candidate>& files);

private:
    // Where a text lies: its block, its place in the block, its length.
    struct Text {
        uint32_t block = 0;
        uint32_t offset = 0;
        uint32_t length = 0;
    };
    struct Record {
        FileStamp stamp;
        Date modified;
        Text name;
        uint32_t folder = 0;       // in folders_
        uint32_t cacheFolder = 0;  // in cacheFolders_ + 1; 0 for none (a whole candidate's: for its leftovers only)
        uint32_t whole = 0;        // in wholes_ + 1 for a candidate kept as it came; 0 otherwise
        Category category = Category::large;
    };

    static constexpr size_t recordsPerBlock = 8192;
    static constexpr size_t textBlockSize = size_t{1} << 20;

    const Record* recordsOf(size_t block) const { return reinterpret_cast<const Record*>(records_[block].data()); }
    const Record& record(size_t index) const { return recordsOf(index / recordsPerBlock)[index % recordsPerBlock]; }
    std::string_view view(Text text) const { return {texts_[text.block].data() + text.offset, text.length}; }
    Text store(std::string_view text);
    uint32_t folderFor(std::string_view folder);
    uint32_t cacheFolderFor(const SharedText& cacheFolder);
    Record& newRecord();
    Candidate candidateOf(const Record& record) const;
    void noteLeftover(uint32_t cacheFolder, Category category, Date modified);
    bool isDropped(const Record& record) const;

    std::vector<MappedBlock> records_;
    std::vector<MappedBlock> texts_;
    uint32_t textUsed_ = 0;  // bytes used of the last text block
    std::vector<Text> folders_;
    std::vector<SharedText> cacheFolders_;
    std::vector<Date> latestLeftovers_;  // by cacheFolders_: the latest date of its leftovers
    std::vector<bool> droppedFolders_;   // by cacheFolders_: its leftovers are left out
    std::vector<Candidate> wholes_;  // candidates with values the compact form has no room for
    size_t size_ = 0;
};

}  // namespace sparvel
