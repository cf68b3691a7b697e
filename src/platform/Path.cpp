/*
 * Cuts, joins and compares paths as text, and asks the system just for realpath. A returned
 * string_view points into the caller's text, which must outlive it.
 */
#include "Path.h"

#include "UnicodeText.h"

#include <algorithm>
#include <cstdlib>

namespace sparvel {

// Stops at one character, so "///" becomes "/" and an empty path stays empty.
std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

std::string_view lastPathComponent(std::string_view path) {
    path = withoutTrailingSlashes(path);
    if (path == "/") return path;
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string parentPath(std::string_view path) {
    path = withoutTrailingSlashes(path);
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    // For "/a" the cut below would give an empty string, so the root is returned outright.
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::pair<std::string_view, std::string_view> splitAtLastSlash(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {{}, path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string appendingPathComponent(std::string_view base, std::string_view component) {
    if (component.empty()) return std::string(base);
    // An empty base gets a slash too: "" and "a" give "/a".
    const bool needsSlash = base.empty() || base.back() != '/';
    // Sized at construction: one allocation of exactly the path's size (a
    // reserve may round up), since a scan keeps hundreds of thousands of these.
    std::string result(base.size() + (needsSlash ? 1 : 0) + component.size(), '/');
    // The string starts as all slashes and the copies leave the separator standing: "/a" and "b"
    // fill indexes 0, 1 and 3 of 4.
    std::copy(base.begin(), base.end(), result.begin());
    std::copy(component.begin(), component.end(), result.end() - static_cast<std::ptrdiff_t>(component.size()));
    return result;
}

std::optional<std::string> resolvedPath(const std::string& path) {
    // Given a null buffer, realpath allocates the result with malloc, hence the free below.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return std::nullopt;
    std::string result(resolved);
    std::free(resolved);
    return result;
}

bool isAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

bool isAtOrAbove(std::string_view folder, std::string_view path) {
    folder = withoutTrailingSlashes(folder);
    path = withoutTrailingSlashes(path);
    // The root needs its own case, since the slash added below would make it "//".
    if (folder == "/") return true;
    // The added slash keeps "/a" from counting as above "/ab".
    return text::equal(folder, path) || text::hasPrefix(path, std::string(folder) + "/");
}

}  // namespace sparvel
