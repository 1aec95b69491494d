// The quiz run: every place of the chosen file asked once, with the tally.
#pragma once

#include "platform/machine.h"
#include "quiz/program_state.h"

namespace zarv {

// One whole quiz over the place file named by active_quiz_file, on the map
// screen that is on display. Returns after reset_quiz; the main menu follows.
void run_quiz(Machine& machine, ProgramState& state, const Text& question_line);

// Empties the quiz state and active_quiz_file.
void reset_quiz(ProgramState& state);

} // namespace zarv
