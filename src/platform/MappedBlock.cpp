/*
 * Owns one anonymous private mapping, or nothing, shown by a null data_ and a size_ of 0. Moves
 * hand the mapping over and empty the source, so it is unmapped once.
 */
#include "MappedBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <utility>

namespace sparvel {

MappedBlock::MappedBlock(size_t size) {
    // mmap refuses a length of 0, so an empty block is made without calling it.
    if (size == 0) return;
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(mapped);
    size_ = size;
}

MappedBlock::~MappedBlock() { release(); }

MappedBlock::MappedBlock(MappedBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedBlock& MappedBlock::operator=(MappedBlock&& other) noexcept {
    // Without this test a self-move would unmap the block's own contents.
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

bool MappedBlock::moveTo(char* destination) {
    if (!data_) return false;
    if (::mremap(data_, size_, size_, MREMAP_MAYMOVE | MREMAP_FIXED, destination) == MAP_FAILED) return false;
    // The pages now belong to the destination; forgetting the old range keeps the destructor from
    // unmapping whatever is mapped there later.
    data_ = nullptr;
    size_ = 0;
    return true;
}

size_t systemPageSize() {
    static const auto size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

void MappedBlock::release() {
    if (data_) ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace sparvel
