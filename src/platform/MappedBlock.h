#pragma once
#include <cstddef>

namespace sparvel {

// A block of zeroed memory mapped from the system on its own and unmapped when
// it goes. The allocator keeps freed blocks of a few hundred kilobytes for
// itself, scattered among what is allocated after them; stores that release
// their blocks one by one to make room for what replaces them use these, so
// each released block is the system's again at once.
class MappedBlock {
public:
    MappedBlock() = default;
    // Throws std::bad_alloc when the system gives no memory, as new would.
    explicit MappedBlock(size_t size);
    ~MappedBlock();
    MappedBlock(MappedBlock&& other) noexcept;
    MappedBlock& operator=(MappedBlock&& other) noexcept;
    MappedBlock(const MappedBlock&) = delete;
    MappedBlock& operator=(const MappedBlock&) = delete;

    char* data() const { return data_; }
    size_t size() const { return size_; }

    // Moves the block's pages, contents and all, to `destination` (page
    // aligned, memory of this process of at least size() bytes, whose pages
    // they replace), leaving this block empty: memory about to be filled
    // takes pages already mapped instead of faulting in new ones. False, and
    // nothing changed, when the system refuses.
    bool moveTo(char* destination);

private:
    void release();

    char* data_ = nullptr;
    size_t size_ = 0;
};

// The size of the system's memory pages.
size_t systemPageSize();

}  // namespace sparvel
