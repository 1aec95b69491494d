// The main menu, the hub of the program, and the region map screens.
#pragma once

#include "platform/machine.h"
#include "program/next_screen.h"
#include "program/program_state.h"
#include "program/region_table.h"

namespace zarv {

// Draws the menu from the top, animates its lines until a key that chooses
// something, and returns the chosen screen.
NextScreen main_menu(Machine& machine, ProgramState& state);

// Leaves the foreground colour at 4.
void draw_menu_header(Console& console);
void draw_map_frame(Console& console);

// Shows the region's map and leads to a quiz of one of its place files (or
// of the teacher's list for this region, in place of its cities) or back to
// the main menu.
NextScreen show_map_screen(Machine& machine, const ProgramState& state, const Region& region);

// One pass of the menu's line animation.
void menu_pass(Machine& machine, ProgramState& state);

} // namespace zarv
