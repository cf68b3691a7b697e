/*
 * Resolves links through runTimed, with the unresolved path as fallback; the lambda copies `path`
 * because it may still run after the wait ends.
 */
#include "LinkResolution.h"

#include "DirectoryListing.h"
#include "Path.h"

namespace sparvel {

std::string resolvingLinksWithin(const std::string& path, std::chrono::nanoseconds patience,
                                 const CancellationFlag* cancel) {
    auto look = [path] { return resolvedPath(path).value_or(path); };
    return runTimed(std::move(look), path, patience, cancel).value;
}

}  // namespace sparvel
