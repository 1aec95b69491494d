// The program's entry: start-up, the marker sprite and the title animation.
#pragma once

#include "platform/machine.h"
#include "program/next_screen.h"
#include "program/program_state.h"

namespace zarv {

// Runs the start-up steps and the title animation until a key; returns the
// main menu.
NextScreen start_up(Machine& machine, ProgramState& state);

// One pass of the title animation, without its keyboard poll.
void title_pass(Machine& machine, ProgramState& state);

} // namespace zarv
