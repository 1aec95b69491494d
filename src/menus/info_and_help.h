// The info screen (the title box over coloured lines) and the two-page help
// viewer, both reached from the main menu.
#pragma once

#include "platform/machine.h"
#include "program/next_screen.h"
#include "program/program_state.h"

namespace zarv {

inline const Text help_file_name = "zarv1dat.hlp";
inline constexpr int help_page_lines = 27;

// Animates until any key; returns the main menu.
NextScreen show_info_screen(Machine& machine, ProgramState& state);

// Page 1 and page 2 of the help file, turned with the arrow keys (or the
// capitals M and K); Esc returns the main menu. Paging back reads the file
// again from its start.
NextScreen show_help_viewer(Machine& machine);

} // namespace zarv
