#pragma once
#include <string>

namespace sparvel {

// The user's home folder: $HOME when set and absolute, else the password
// database's entry for the user.
std::string homeDirectory();

// $XDG_DATA_HOME when set and absolute, else `home`/.local/share.
std::string dataHome(const std::string& home);

// The home trash ($XDG_DATA_HOME/Trash) and its `files` folder, which stands
// for the home folder's ".Trash".
std::string homeTrashDirectory(const std::string& home);
std::string homeTrashFiles(const std::string& home);

// The folder holding the running executable (for finding helper programs).
std::string executableDirectory();

}  // namespace sparvel
