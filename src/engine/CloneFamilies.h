#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Candidate.h"

namespace sparvel {

// Reads one extended common attribute of a path (extendedCommonAttribute, or a stand-in in tests).
using AttributeReader = std::optional<int64_t> (*)(const std::string& path, uint32_t attribute);

// `members` in their order without each one that is a later clone of a member
// kept before it: a member whose private size is below its allocated bytes and
// whose clone identifier was already seen frees nothing by itself. Members
// without such data stay.
std::vector<Candidate> withoutLaterClones(const std::vector<Candidate>& members, AttributeReader readAttribute);

}  // namespace sparvel
