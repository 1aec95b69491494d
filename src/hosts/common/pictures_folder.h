// Where a player's screenshots go: the desktop's folder for pictures.
#pragma once

#include <string>

namespace zarv {

// The XDG user directory for pictures (from user-dirs.dirs in
// $XDG_CONFIG_HOME, else ~/.config) when it exists, else ~/Pictures when it
// exists, else the current folder.
std::string pictures_folder();

} // namespace zarv
