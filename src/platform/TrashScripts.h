#pragma once

namespace sparvel {

// The two script texts the application hands its script runner (the trash
// helper), as `<runner> -e <script>`: one counts the items of the trash, the
// other empties it. Both sides read them from here.
inline constexpr const char* trashCountScript = "tell application \"Finder\" to count items of trash";
inline constexpr const char* trashEmptyScript = "tell application \"Finder\" to empty trash";

}  // namespace sparvel
