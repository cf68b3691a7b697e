#pragma once
#include <chrono>
#include <string>

#include "CancellationFlag.h"

namespace sparvel {

// `path` with its symbolic links resolved, or `path` itself when it cannot be
// resolved. The look-up runs on the listing pool and is awaited at most
// `patience` (less once `cancel` is requested): a folder on a mount that does
// not answer costs that wait, never a thread that hangs with it. Off the main
// thread only.
std::string resolvingLinksWithin(const std::string& path, std::chrono::nanoseconds patience,
                                 const CancellationFlag* cancel);

}  // namespace sparvel
