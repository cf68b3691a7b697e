#include "FoundFiles.h"

#include <iterator>
#include <utility>

namespace sparvel {

void FoundFiles::push_back(Candidate candidate) {
    if (size_ % chunkSize == 0) chunks_.emplace_back().reserve(chunkSize);
    chunks_.back().push_back(std::move(candidate));
    ++size_;
}

void FoundFiles::moveInto(std::vector<Candidate>& files) {
    files.reserve(files.size() + size_);
    for (std::vector<Candidate>& chunk : chunks_) {
        files.insert(files.end(), std::make_move_iterator(chunk.begin()), std::make_move_iterator(chunk.end()));
        std::vector<Candidate>().swap(chunk);
    }
    chunks_.clear();
    size_ = 0;
}

}  // namespace sparvel
