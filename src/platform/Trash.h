#pragma once
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Moving items into a freedesktop.org trash so that the desktop's file
// manager lists them and can restore them.
namespace sparvel::Trash {

// An item in a trash: its entry in files/ and the info file describing it.
struct TrashedItem {
    std::string filesPath;  // <trash>/files/NAME
    std::string infoPath;   // <trash>/info/NAME.trashinfo
};

// Decides whether the item that just landed at `trashedPath` is the one meant.
using LandedCheck = std::function<bool(const std::string& trashedPath)>;

// Moves the item at the absolute `path` into the trash that can take it
// (`trashForItem`). The info file is created exclusively and written
// completely first; then the item is renamed to files/NAME, never replacing
// anything and through a descriptor of its folder opened without links.
// When `landedAsExpected` is given and says no, the item is renamed back into
// that same folder (never over anything) and its info file removed.
// Returns the trashed item; none when nothing was moved (no trash, the info
// file could not be written, the rename failed) or the wrong item was moved.
std::optional<TrashedItem> moveItem(const std::string& path, const std::string& home,
                                    const LandedCheck& landedAsExpected = {});

// The info file of `entry`, a direct entry of a trash's files/ folder: the
// existing <trash>/info/NAME.trashinfo, a regular file reached without a link
// in any component of its path. None for anything else.
std::optional<std::string> infoFileOf(const std::string& entry);

// Deletes the info file that `infoFileOf(entry)` names, through a descriptor
// of the info folder opened without links; false when there is none or the
// deletion fails.
bool removeInfoFileOf(const std::string& entry);

// The Path= value for `path`: its bytes percent-encoded as RFC 2396 asks of a
// URI path ("/" and the unreserved characters stay, every other byte is %XX).
std::string encodedPath(std::string_view path);

// The whole text of an info file for the Path= value `encoded`, deleted at
// `deletion` (written in local time).
std::string infoText(const std::string& encoded, std::time_t deletion);

// For tests: called with the item's path right before the rename into files/
// (to swap the file, as another program might). An empty hook removes it.
void setBeforeRenameHookForTesting(std::function<void(const std::string& path)> hook);

}  // namespace sparvel::Trash
