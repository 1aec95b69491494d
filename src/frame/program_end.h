// The two ends of the program: the farewell screen and the error trap.
#pragma once

#include "platform/machine.h"
#include "program/next_screen.h"
#include "program/program_state.h"

namespace zarv {

// Runs "break on", shows the farewell screen on the text screen and ends the
// program with exit status 0; never returns.
NextScreen show_exit_screen(Machine& machine);

// Shows the Dutch failure message with the place file in use and ends the
// program with exit status 1. Begins at `state.trap_next_step` (2 on a fresh
// entry): a step of its own that fails is skipped on the next entry. Never
// returns.
NextScreen error_trap(Machine& machine, ProgramState& state);

// Exit status of a run that ended in the error trap: it failed.
inline constexpr int trap_exit_status = 1;

} // namespace zarv
