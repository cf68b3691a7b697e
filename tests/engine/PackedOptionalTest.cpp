// The packed optional a candidate keeps its clone data in gives back exactly
// what it was given, the extremes included, and none as none.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "Candidate.h"
#include "PackedOptional.h"

namespace sparvel {
namespace {

// Uses std::optional as the reference for the packed type: values go in, and conversion, has_value
// and value_or must agree with it. The second test carries packed fields through a copied
// Candidate and its byte counts.
TEST(PackedOptional, GivesBackEveryValueAndNone) {
    // Zero, -1 and both extremes are the values a packing could most easily mistake for none.
    for (const std::optional<int64_t> value : {std::optional<int64_t>(), std::optional<int64_t>(0),
                                               std::optional<int64_t>(-1), std::optional<int64_t>(4096),
                                               std::optional<int64_t>(std::numeric_limits<int64_t>::min()),
                                               std::optional<int64_t>(std::numeric_limits<int64_t>::max())}) {
        const PackedOptional<int64_t> packed = value;
        EXPECT_EQ(std::optional<int64_t>(packed), value);
        EXPECT_EQ(packed.has_value(), value.has_value());
        // 7 is not among the inputs, so a stored value taken for none would show up here as 7.
        EXPECT_EQ(packed.value_or(7), value.value_or(7));
    }
    PackedOptional<uint64_t> clone = std::numeric_limits<uint64_t>::max();
    EXPECT_EQ(clone, std::numeric_limits<uint64_t>::max());
    // Resetting from the largest value shows that none replaces a stored extreme.
    clone.reset();
    EXPECT_EQ(clone, std::nullopt);
    EXPECT_THROW((void)clone.value(), std::bad_optional_access);
}

TEST(PackedOptional, ACandidateKeepsItsCloneDataThroughCopies) {
    Candidate candidate;
    candidate.stamp.allocated = 8192;
    candidate.privateBytes = 4096;
    candidate.cloneID = 3;
    // The copy is made after all three fields are set, and the checks read only the copy.
    const Candidate copy = candidate;
    EXPECT_EQ(copy.effectiveBytes(), 4096);
    // Of the 8192 allocated bytes 4096 are private, which leaves 8192 - 4096 = 4096 shared.
    EXPECT_EQ(copy.sharedBytes(), 4096);
    EXPECT_EQ(std::optional<uint64_t>(copy.cloneID), std::optional<uint64_t>(3));
}

}  // namespace
}  // namespace sparvel
