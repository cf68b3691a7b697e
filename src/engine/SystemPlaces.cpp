/*
 * Gives cache folders a readable name and resolves the per-user cache and temporary folders that
 * serve as extra roots. Naming goes from specific to general: an application's name, the contents
 * of a container, the two per-user folders, and last the folder's own name. Both per-user folders
 * are resolved once and shared by naming and by the root lists. The timed root list hands that
 * work to runTimed, so that a caller need not wait for a hanging volume.
 */
#include "SystemPlaces.h"

#include <algorithm>

#include "AppLookup.h"
#include "DirectoryContents.h"
#include "DirectoryListing.h"
#include "Path.h"
#include "UnicodeText.h"
#include "UserFolders.h"

namespace sparvel {
namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The canonical 8-4-4-4-12 form, upper or lower case hex digits.
bool isUuid(std::string_view name) {
    if (name.size() != 36) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        // The dashes follow groups of 8, 4, 4 and 4 digits, hence indexes 8, 13, 18 and 23; the 32
        // digits and 4 dashes make up the 36 characters.
        const bool dashPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (dashPlace ? name[i] != '-' : !isHexDigit(name[i])) return false;
    }
    return true;
}

// Empty parts do not count: "com.example.app" has three parts, "com..app" only two.
bool hasThreeNonEmptyParts(std::string_view name) {
    int parts = 0;
    size_t start = 0;
    while (start <= name.size()) {
        // When no dot is left, find returns npos, the largest size_t, and min turns it into the
        // end of the name.
        const size_t dot = std::min(name.find('.', start), name.size());
        if (dot > start) ++parts;
        start = dot + 1;
    }
    return parts >= 3;
}

bool samePath(std::string_view path, const std::optional<std::string>& folder) {
    return folder && text::equal(withoutTrailingSlashes(path), withoutTrailingSlashes(*folder));
}

// Candidate bundle identifiers among the names in a container's caches, in text order.
std::vector<std::string> containerCacheHints(const std::string& container) {
    // A caches folder that cannot be listed is treated like an empty one, so the container gets
    // the generic name.
    std::vector<std::string> names = directoryNames(container + "/Data/Library/Caches").value_or(std::vector<std::string>{});
    std::erase_if(names, [](const std::string& name) {
        return !hasThreeNonEmptyParts(name) || text::hasPrefix(name, "com.apple.");
    });
    // Sorting makes the chosen hint independent of the order in which the directory lists its
    // entries.
    std::stable_sort(names.begin(), names.end(), text::Less{});
    return names;
}

// The first hint that resolves to an application name wins. If none does, the first identifier is
// shown as it stands.
std::string sandboxedAppName(const std::string& container) {
    const std::vector<std::string> hints = containerCacheHints(container);
    for (const auto& hint : hints)
        if (auto name = appName(hint)) return *name;
    return hints.empty() ? "Sandboxed app" : hints.front();
}

}  // namespace

// Each per-user folder is resolved by the first call (a thread-safe one-time
// initialisation) and kept for the life of the process, never destroyed.
std::optional<std::string> userCacheDirectory() {
    // A result of none is kept as well, so a failed resolution is not tried again. A thread that
    // calls during the first resolution waits for it to finish.
    static const auto* folder = new std::optional<std::string>(resolveUserCacheFolder());
    return *folder;
}

std::optional<std::string> userTemporaryDirectory() {
    static const auto* folder = new std::optional<std::string>(resolveUserTemporaryFolder());
    return *folder;
}

std::optional<std::string> appName(const std::string& bundleIdentifier) { return applicationName(bundleIdentifier); }

bool isAppInstalled(const std::string& bundleIdentifier) { return desktopEntryPath(bundleIdentifier).has_value(); }

std::vector<std::pair<std::string, bool>> extraSystemRoots() {
    std::vector<std::pair<std::string, bool>> roots;
    if (auto cache = userCacheDirectory()) roots.emplace_back(std::move(*cache), true);
    if (auto temporary = userTemporaryDirectory()) roots.emplace_back(std::move(*temporary), false);
    return roots;
}

std::vector<std::pair<std::string, bool>> extraSystemRoots(std::chrono::nanoseconds timeout,
                                                           const CancellationFlag* cancel) {
    using Roots = std::vector<std::pair<std::string, bool>>;
    // The lambda captures nothing, so it can keep running after this call has returned the empty
    // Roots on a time-out.
    return runTimed([] { return extraSystemRoots(); }, Roots{}, timeout, cancel).value;
}

std::string cacheFolderName(const std::string& folder) {
    const std::string name(lastPathComponent(folder));
    if (auto named = appName(name)) return *named;
    if (isUuid(name)) return sandboxedAppName(folder);
    // The per-user folders are compared by whole path before the bare name is looked at, so a user
    // cache folder that is itself called "Caches" is labelled as the system's, not as loose files.
    if (samePath(folder, userTemporaryDirectory())) return "Temporary files";
    if (samePath(folder, userCacheDirectory())) return "System cache files";
    if (text::equal(name, "Caches")) return "Loose cache files";
    return name;
}

// Linux has no Full Disk Access pane; the action does nothing visible.
void openFullDiskAccessSettings() {}

}  // namespace sparvel
