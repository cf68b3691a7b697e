#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Candidate.h"

namespace sparvel {

// What one scan returns.
struct ScanResult {
    std::vector<Candidate> files;
    int64_t inaccessible = 0;
    std::vector<std::string> deniedPaths;  // the first 500 refusals
    std::vector<std::string> timedOutFolders;
    std::vector<std::string> skippedRoots;
    bool stalled = false;
    bool cancelled = false;
    bool trashBlocked = false;

    static constexpr size_t maxDeniedPaths = 500;

    // Counts a refusal and records its path while fewer than 500 are recorded.
    void recordDenied(const std::string& path) {
        ++inaccessible;
        if (deniedPaths.size() < maxDeniedPaths) deniedPaths.push_back(path);
    }

    // Everything empty, zero or false except `cancelled`.
    static ScanResult cancelledResult() {
        ScanResult result;
        result.cancelled = true;
        return result;
    }
};

}  // namespace sparvel
