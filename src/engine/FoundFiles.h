#pragma once
#include <cstddef>
#include <vector>

#include "Candidate.h"

namespace sparvel {

// The candidates a walk finds, kept in large chunks that stay where they are
// as the list grows: a growing single list would at times hold twice the
// room it needs, and copy every candidate each time it doubles. Positions
// stay valid for the life of the list.
class FoundFiles {
public:
    size_t size() const { return size_; }
    const Candidate& operator[](size_t index) const { return chunks_[index / chunkSize][index % chunkSize]; }

    void push_back(Candidate candidate);

    // Moves every candidate, in order, to the end of `files`, releasing each
    // chunk once it is moved; the list is empty afterwards.
    void moveInto(std::vector<Candidate>& files);

private:
    // Above the largest size the allocator would ever serve from its heap
    // (32 MiB on 64-bit systems), so each chunk is mapped on its own and
    // given back to the system when it is released; only the part of a
    // chunk that holds candidates is ever touched.
    static constexpr size_t chunkSize = (size_t{32} << 20) / sizeof(Candidate) + 1;
    std::vector<std::vector<Candidate>> chunks_;
    size_t size_ = 0;
};

}  // namespace sparvel
