#pragma once
#include <vector>

#include "Candidate.h"

namespace sparvel {

// Sorts `files` stably by effective bytes descending, then by identifier in
// text order (text::compare). Each candidate's key is taken once; the sort
// runs on several threads for long lists and holds about 28 bytes per
// candidate besides the list.
void sortByBytesThenId(std::vector<Candidate>& files);

}  // namespace sparvel
