#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sparvel {

// The desktop entry of the application with this identifier: the first
// regular file `<identifier>.desktop` in $XDG_DATA_HOME/applications, then in
// each $XDG_DATA_DIRS folder's "applications" (default
// "/usr/local/share:/usr/share"). None when there is none, or when the
// identifier is empty or holds "/" or a NUL byte (it must not leave the
// applications folder).
std::optional<std::string> desktopEntryPath(const std::string& identifier);

// The application's display name: the `Name=` value of its entry's
// [Desktop Entry] group, else the entry's file name without ".desktop".
// None when no entry exists.
std::optional<std::string> applicationName(const std::string& identifier);

// The unlocalised `Name` of the [Desktop Entry] group of a desktop entry's
// text, escapes resolved; none when it has none or it is empty.
std::optional<std::string> desktopEntryName(std::string_view contents);

}  // namespace sparvel
