// Where a player's screenshots go: the desktop's folder for pictures.
#pragma once

#include <string>

namespace zarv {

// The XDG user directory for pictures (from user-dirs.dirs in
// $XDG_CONFIG_HOME, else ~/.config) when it exists, else ~/Pictures when it
// exists, else the current folder unless it is `data_folder` (the quiz's own
// files stay apart from the player's), else the home folder; empty when
// none is left.
std::string pictures_folder(const std::string& data_folder);

} // namespace zarv
