#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CancellationFlag.h"
#include "Candidate.h"
#include "Date.h"
#include "ScanRoot.h"

namespace sparvel {

using InstalledAppCheck = std::function<bool(const std::string&)>;

// Leftover roots under the five Library folders of `home`, in search order.
// A request on `cancel` cuts the listings short; the caller checks the flag.
std::vector<ScanRoot> leftoverRoots(const std::string& home, std::chrono::nanoseconds timeout,
                                    const InstalledAppCheck& isInstalled, const CancellationFlag* cancel = nullptr);

// The bundle identifier a folder name stands for, or none.
std::optional<std::string> bundleIdentifier(std::string_view folderName);

// True when the check answers true for the identifier or a shorter prefix of at least three parts.
bool hasInstalledApp(std::string_view identifier, const InstalledAppCheck& isInstalled);

// Removes the leftovers of every folder touched less than 30 days before `now`; others keep their order.
void dropRecentLeftovers(std::vector<Candidate>& candidates, Date now);

// Whether the leftovers of a folder whose latest leftover is dated `latest` are dropped.
bool isRecentLeftoverFolder(Date latest, Date now);

}  // namespace sparvel
