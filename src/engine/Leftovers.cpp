/*
 * Finds folders under the home's Library that no installed app accounts for, and drops those still
 * in recent use from the results. leftoverRoots lists each of the five locations in turn; a folder
 * becomes a scan root when its name passes bundleIdentifier and hasInstalledApp answers false.
 * dropRecentLeftovers works later, on the candidates, and judges each folder by its latest one.
 */
#include "Leftovers.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <unordered_map>

#include "DirectoryListing.h"
#include "Path.h"
#include "UnicodeText.h"

namespace sparvel {
namespace {

constexpr std::array<std::string_view, 5> libraryFolders = {
    "Library/Application Support", "Library/Containers", "Library/Saved Application State",
    "Library/HTTPStorages",        "Library/WebKit",
};

constexpr std::string_view savedStateSuffix = ".savedState";
constexpr std::string_view appleIdentifierPrefix = "com.apple.";
constexpr std::string_view leftoversLabel = "Leftovers";
constexpr size_t minimumIdentifierParts = 3;
constexpr auto recentLeftoverAge = std::chrono::seconds(2'592'000);  // 30 days

// The parts are views into `text`, which must outlive them. For "a..b" they are "a", "" and "b"
// when empty parts are kept, otherwise "a" and "b".
std::vector<std::string_view> splitAtDots(std::string_view text, bool keepEmptyParts) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (keepEmptyParts || !part.empty()) parts.push_back(part);
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

// Letters, marks and numbers of any script, "-" and "_"; text that is not
// valid UTF-8 never qualifies.
bool isIdentifierPart(std::string_view part) {
    if (part.empty()) return false;
    constexpr uint32_t alphanumerics = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK;
    const auto* bytes = reinterpret_cast<const uint8_t*>(part.data());
    const auto length = static_cast<int32_t>(part.size());
    int32_t offset = 0;
    while (offset < length) {
        UChar32 scalar = 0;
        // U8_NEXT moves `offset` past the bytes it reads, which is what ends the loop, and gives a
        // negative value for an ill-formed sequence.
        U8_NEXT(bytes, offset, length, scalar);
        if (scalar < 0) return false;
        if (scalar == '-' || scalar == '_') continue;
        if ((U_GET_GC_MASK(scalar) & alphanumerics) == 0) return false;
    }
    return true;
}

std::string joinedWithDots(const std::vector<std::string_view>& parts) {
    std::string joined;
    for (std::string_view part : parts) {
        if (!joined.empty()) joined += '.';
        joined += part;
    }
    return joined;
}

ScanRoot leftoverRoot(const std::string& folder) {
    return {folder, std::string(leftoversLabel), Category::leftovers, folder};
}

void appendLeftoverRoots(const std::string& libraryFolder, std::chrono::nanoseconds timeout,
                         const InstalledAppCheck& isInstalled, const CancellationFlag* cancel,
                         std::vector<ScanRoot>& roots) {
    DirectoryRead read = listDirectory(libraryFolder, isDirectoryKey, timeout, cancel);
    // A folder that gives no contents adds no roots, and the remaining folders are still listed.
    if (read.kind != DirectoryRead::Kind::contents) return;
    // Sorted so that the order of the roots does not hang on the order in which the directory was
    // read.
    std::stable_sort(read.entries.begin(), read.entries.end(),
                     [](const DirectoryEntry& a, const DirectoryEntry& b) { return text::less(a.url, b.url); });
    for (const DirectoryEntry& entry : read.entries) {
        if (!entry.valuesRead || !entry.isDirectory) continue;
        const std::optional<std::string> identifier = bundleIdentifier(lastPathComponent(entry.url));
        if (!identifier || hasInstalledApp(*identifier, isInstalled)) continue;
        roots.push_back(leftoverRoot(entry.url));
    }
}

}  // namespace

std::vector<ScanRoot> leftoverRoots(const std::string& home, std::chrono::nanoseconds timeout,
                                    const InstalledAppCheck& isInstalled, const CancellationFlag* cancel) {
    std::vector<ScanRoot> roots;
    for (std::string_view folder : libraryFolders)
        appendLeftoverRoots(appendingPathComponent(home, folder), timeout, isInstalled, cancel, roots);
    return roots;
}

std::optional<std::string> bundleIdentifier(std::string_view folderName) {
    std::string_view identifier = folderName;
    // The suffix goes before the parts are counted: "com.example.savedState" is left with two
    // parts and gives none, while "com.example.editor.savedState" gives "com.example.editor".
    if (identifier.ends_with(savedStateSuffix)) identifier.remove_suffix(savedStateSuffix.size());
    // Empty parts are kept so that isIdentifierPart rejects a name such as "com..editor" or one
    // that ends in a dot.
    const std::vector<std::string_view> parts = splitAtDots(identifier, true);
    if (parts.size() < minimumIdentifierParts) return std::nullopt;
    if (text::hasPrefix(identifier, appleIdentifierPrefix)) return std::nullopt;
    if (!std::all_of(parts.begin(), parts.end(), isIdentifierPart)) return std::nullopt;
    return std::string(identifier);
}

bool hasInstalledApp(std::string_view identifier, const InstalledAppCheck& isInstalled) {
    // Without a check nothing can be proved missing, so everything counts as installed.
    if (!isInstalled) return true;
    std::vector<std::string_view> parts = splitAtDots(identifier, false);
    // Drops one part from the end each round, so a helper's folder counts as its app's:
    // "com.example.editor.helper" is asked for first, then "com.example.editor". The two parts
    // left after that would name only a vendor, so the loop ends.
    while (parts.size() >= minimumIdentifierParts) {
        if (isInstalled(joinedWithDots(parts))) return true;
        parts.pop_back();
    }
    return false;
}

// Takes two passes, because one recent file spares its whole folder: with files 40 days and 2 days
// old, both leave the list. The latest date must therefore be known before anything is erased.
void dropRecentLeftovers(std::vector<Candidate>& candidates, Date now) {
    const auto isGroupedLeftover = [](const Candidate& candidate) {
        return candidate.category == Category::leftovers && candidate.cacheFolder.has_value();
    };
    std::unordered_map<std::string, Date> latestByFolder;
    for (const Candidate& candidate : candidates) {
        if (!isGroupedLeftover(candidate)) continue;
        // Starting from the distant past lets the first candidate's own date win the comparison.
        auto [it, inserted] = latestByFolder.try_emplace(*candidate.cacheFolder, distantPast());
        it->second = std::max(it->second, candidate.modified);
    }
    std::erase_if(candidates, [&](const Candidate& candidate) {
        // `at` finds an entry for every folder here, since the first pass used the same test.
        return isGroupedLeftover(candidate) && isRecentLeftoverFolder(latestByFolder.at(*candidate.cacheFolder), now);
    });
}

// The comparison is strict: a date exactly 30 days before `now` is not recent, and a date in the
// future is.
bool isRecentLeftoverFolder(Date latest, Date now) {
    // Compared as "latest after now - 30 days" so that no date difference can overflow.
    return latest > now - recentLeftoverAge;
}

}  // namespace sparvel
