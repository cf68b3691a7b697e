#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Paths as text: components separated by "/", trailing slashes ignored
// ("/a/b/" is "/a/b"; a path of slashes only is "/"). The one home of these
// helpers; nothing here touches the file system except `resolvedPath`.
namespace sparvel {

// `path` without its trailing slashes; "/" stays.
std::string_view withoutTrailingSlashes(std::string_view path);

// The last component: "b" for "/a/b", "/" for "/", the path itself when it
// has no slash ("" for "").
std::string_view lastPathComponent(std::string_view path);

// The folder holding the last component: "/a" for "/a/b", "/" for "/a" and
// for "/", and "." (the current folder) for a path without a slash.
std::string parentPath(std::string_view path);

// `path` cut after its last slash, exactly as it stands (trailing slashes are
// not ignored here): "/a/" and "b" for "/a/b", "" and the path itself when it
// has no slash. The two parts put together give `path` back, byte for byte,
// which is what stores that keep a folder's path once for its files need.
std::pair<std::string_view, std::string_view> splitAtLastSlash(std::string_view path);

// `base` + "/" + `component`, without doubling a slash that `base` ends with;
// `base` itself when `component` is empty.
std::string appendingPathComponent(std::string_view base, std::string_view component);

// The absolute path of `path` with every link, "." and ".." resolved
// (realpath); none when any part of it cannot be reached.
std::optional<std::string> resolvedPath(const std::string& path);

// True when `path` starts with "/".
bool isAbsolute(std::string_view path);

// True when `folder` is `path` itself or a folder above it, "/" included;
// names compare as canonically equivalent text.
bool isAtOrAbove(std::string_view folder, std::string_view path);

}  // namespace sparvel
