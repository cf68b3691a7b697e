// Blocks mapped on their own, and their pages handed to memory that is about to be filled.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "MappedBlock.h"

namespace sparvel {
namespace {

TEST(MappedBlock, MovesItsPagesWithTheirContentsIntoOtherMemoryAndIsEmptyAfterwards) {
    const size_t page = systemPageSize();
    MappedBlock block(2 * page);
    for (size_t i = 0; i < block.size(); ++i) block.data()[i] = static_cast<char>(i % 251);

    // Room of five pages, two of them replaced; the pages around them keep what they hold.
    MappedBlock room(5 * page);
    std::memset(room.data(), 'x', room.size());
    ASSERT_TRUE(block.moveTo(room.data() + page));
    EXPECT_EQ(block.data(), nullptr);
    EXPECT_EQ(block.size(), 0u);
    for (size_t i = 0; i < 2 * page; ++i) ASSERT_EQ(room.data()[page + i], static_cast<char>(i % 251)) << i;
    EXPECT_EQ(room.data()[page - 1], 'x');
    EXPECT_EQ(room.data()[3 * page], 'x');
    room.data()[page] = 'y';  // still writable
    EXPECT_EQ(room.data()[page], 'y');

    EXPECT_FALSE(MappedBlock().moveTo(room.data()));
}

}  // namespace
}  // namespace sparvel
