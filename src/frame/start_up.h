// The program's entry: start-up, the marker sprite and the title animation.
#pragma once

#include "platform/machine.h"
#include "program/next_screen.h"
#include "program/program_state.h"

namespace zarv {

// Runs the start-up steps and the title animation until a key; returns the
// main menu.
NextScreen start_up(Machine& machine, ProgramState& state);

// The marker: three circles around (320, 220) on the graphics screen,
// captured as a 7 x 7 block.
void make_marker_sprite(Machine& machine, ProgramState& state);

// One pass of the title animation, without its keyboard poll.
void title_pass(Machine& machine, ProgramState& state);

} // namespace zarv
