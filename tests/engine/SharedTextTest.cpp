#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Candidate.h"
#include "SharedText.h"

namespace sparvel {
namespace {

TEST(SharedTextTest, ComparesByTextWhereverItLives) {
    const SharedText none;
    const SharedText folder = std::string("/h/Library/Caches/a");
    const SharedText sameFolder = folder;
    const SharedText equalCopy = "/h/Library/Caches/a";  // equal text, its own allocation
    const SharedText other = "/h/Library/Caches/b";
    EXPECT_EQ(&*folder, &*sameFolder);
    EXPECT_NE(&*folder, &*equalCopy);

    EXPECT_EQ(folder, sameFolder);
    EXPECT_EQ(folder, equalCopy);
    EXPECT_NE(folder, other);
    EXPECT_NE(folder, none);
    EXPECT_NE(none, folder);
    EXPECT_EQ(none, SharedText());
    EXPECT_EQ(none, std::nullopt);
    EXPECT_EQ(none, std::optional<std::string>());
    EXPECT_EQ(folder, std::optional<std::string>("/h/Library/Caches/a"));
    EXPECT_NE(folder, std::optional<std::string>());
    EXPECT_NE(none, std::string());  // no text differs from an empty one
    EXPECT_EQ(SharedText(std::string()), "");
    EXPECT_EQ(SharedText(std::optional<std::string>()), none);
    EXPECT_EQ(other.value_or("-"), "/h/Library/Caches/b");
    EXPECT_EQ(none.value_or("-"), "-");
    EXPECT_THROW((void)none.value(), std::bad_optional_access);
}

// A copy, such as the one the review model keeps, holds its value whatever
// later happens to the candidate it was copied from.
TEST(SharedTextTest, ACopyKeepsItsValueWhenTheOriginalIsReassignedOrGone) {
    Candidate original;
    original.cacheFolder = std::string("/h/Library/Caches/a");
    original.duplicateKey = "report|docx";
    const Candidate copy = original;

    original.cacheFolder = "/h/Library/Caches/b";
    original.duplicateKey.reset();
    EXPECT_EQ(copy.cacheFolder, "/h/Library/Caches/a");
    EXPECT_EQ(copy.duplicateKey, "report|docx");

    auto held = std::make_unique<Candidate>(copy);
    const Candidate survivor = *held;
    held.reset();
    EXPECT_EQ(survivor.cacheFolder, "/h/Library/Caches/a");
    EXPECT_EQ(survivor.duplicateKey, "report|docx");
}

}  // namespace
}  // namespace sparvel
