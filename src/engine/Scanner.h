#pragma once
#include "ScanOptions.h"
#include "ScanResult.h"

namespace sparvel {

// The scan: walks the roots, classifies entries, runs the deep post-steps and
// returns the candidates sorted by effective bytes descending, then id.
// Read-only. Returns the cancelled result when `cancel` is set during the scan.
ScanResult scanLocations(const ScanOptions& options);

}  // namespace sparvel
