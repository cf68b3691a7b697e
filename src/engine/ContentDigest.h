#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CancellationFlag.h"

namespace sparvel {

// How many bytes the partial digest of a file covers.
inline constexpr int64_t partialDigestLimit = 65536;

// SHA-256 of the first `limit` bytes (or all bytes when `whole`) as 64
// lowercase hex digits; none when the file cannot be opened.
std::optional<std::string> contentDigest(const std::string& url, int64_t limit, bool whole);

// contentDigest, read until `stop` or `cancel` is set (both looked at
// between chunks): none when it stopped first.
std::optional<std::optional<std::string>> contentDigestUnless(const std::string& url, int64_t limit, bool whole,
                                                              const std::atomic<bool>& stop,
                                                              const CancellationFlag* cancel);

// contentDigest, read until a request on `cancel`: none when it came first.
std::optional<std::optional<std::string>> contentDigestUnless(const std::string& url, int64_t limit, bool whole,
                                                              const CancellationFlag* cancel);

// Whole-content digests of files that agree in size and beginning, read once
// each: the files are compared as they are read and each set of identical
// files is hashed once, which halves the hashing of a pair. A file identical
// to no other, or that cannot be opened, gets none; its digest could match
// no other file's, so it would stay alone all the same. A request on
// `cancel`, looked at between chunks, ends the reading: the digests not
// finished by then are none.
std::vector<std::optional<std::string>> wholeDigestsOfAlike(const std::vector<std::string>& urls,
                                                            const CancellationFlag* cancel = nullptr);

// wholeDigestsOfAlike, which also ends its reading once `stop` is set.
std::vector<std::optional<std::string>> wholeDigestsOfAlike(const std::vector<std::string>& urls,
                                                            const std::atomic<bool>& stop,
                                                            const CancellationFlag* cancel);

// The most files `wholeDigestsOfAlike` compares side by side; a larger set
// has each file hashed alone.
inline constexpr size_t maxComparedAtOnce = 32;

}  // namespace sparvel
