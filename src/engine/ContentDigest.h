#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sparvel {

// How many bytes the partial digest of a file covers.
inline constexpr int64_t partialDigestLimit = 65536;

// SHA-256 of the first `limit` bytes (or all bytes when `whole`) as 64
// lowercase hex digits; none when the file cannot be opened.
std::optional<std::string> contentDigest(const std::string& url, int64_t limit, bool whole);

// contentDigest, read until `stop` is set: none when it stopped first.
std::optional<std::optional<std::string>> contentDigestUnless(const std::string& url, int64_t limit, bool whole,
                                                              const std::atomic<bool>& stop);

// Whole-content digests of files that agree in size and beginning, read once
// each: the files are compared as they are read and each set of identical
// files is hashed once, which halves the hashing of a pair. A file identical
// to no other, or that cannot be opened, gets none; its digest could match
// no other file's, so it would stay alone all the same.
std::vector<std::optional<std::string>> wholeDigestsOfAlike(const std::vector<std::string>& urls);

}  // namespace sparvel
