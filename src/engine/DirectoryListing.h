#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DirectoryEntry.h"

namespace sparvel {

// The outcome of one timed listing.
struct DirectoryRead {
    enum class Kind { contents, denied, timedOut, stalled };
    Kind kind = Kind::denied;
    std::vector<DirectoryEntry> entries;  // only for contents: non-hidden entries in listing order
};

// Lists `url` on the process-wide listing pool (at most 24 reads in flight).
// Waits at most `timeout` for a free slot (else stalled, nothing started) and
// at most `timeout` for the answer (else timedOut; the read keeps its slot
// until it returns). A refused, missing or non-folder path gives denied.
DirectoryRead listDirectory(const std::string& url, ResourceKeys keys, std::chrono::nanoseconds timeout);

// Test seam: replaces the read that the pool runs (the real one when reset
// with an empty function). The reader returns the entries or none for denied.
using DirectoryReader = std::function<std::optional<std::vector<DirectoryEntry>>(const std::string&, ResourceKeys)>;
void setDirectoryReaderForTesting(DirectoryReader reader);

}  // namespace sparvel
