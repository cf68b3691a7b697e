#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CancellationFlag.h"
#include "Date.h"

namespace sparvel {

// The eleven settings of one scan, with their defaults in one place.
struct ScanOptions {
    std::string home;                       // the home folder
    Date now = std::chrono::system_clock::now();  // every age is measured against it
    std::optional<std::string> folder;      // a chosen folder: then the only root
    bool includeXcode = false;              // add the developer build folder
    bool maintenanceOnly = false;           // "Caches and logs only"
    std::chrono::nanoseconds timeout = std::chrono::seconds(8);  // per listing
    bool deepScan = false;                  // rest of home, Mail, leftovers, duplicates, versions
    std::vector<std::pair<std::string, bool>> systemRoots;  // extra cache folders with their grouping flag
    std::function<bool(const std::string&)> isInstalled;    // installed-app check; empty: no leftovers
    const CancellationFlag* cancel = nullptr;               // stop request
    std::function<void(const std::string&)> progress;       // root labels, "duplicates", "versions"
    // For measurement only: called on the scan's thread as each of its steps
    // begins ("walk", "duplicates", "versions", "final sort", "teardown") and
    // once more ("done") just before the result is returned.
    std::function<void(std::string_view)> stepStarted;
};

}  // namespace sparvel
