#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Helpers shared by the files that implement IdenticalFiles.h.
namespace sparvel::detail {

// contentDigest, read until `stop` is set: none when it stopped first.
std::optional<std::optional<std::string>> contentDigestUnless(const std::string& url, int64_t limit, bool whole,
                                                              const std::atomic<bool>& stop);

// `utf8` in Unicode lowercase (no locale rules); invalid bytes become U+FFFD.
std::string lowercasedText(std::string_view utf8);

// Whole-content digests of files that agree in size and beginning, read once
// each: the files are compared as they are read and each set of identical
// files is hashed once, which halves the hashing of a pair. A file identical
// to no other, or that cannot be opened, gets none; its digest could match
// no other file's, so it would stay alone all the same.
std::vector<std::optional<std::string>> wholeDigestsOfAlike(const std::vector<std::string>& urls);

}  // namespace sparvel::detail
