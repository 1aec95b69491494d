// The quiz run: every place of the chosen file asked once, with the tally.
#pragma once

#include "platform/machine.h"
#include "program/next_screen.h"
#include "program/program_state.h"

namespace zarv {

// One whole quiz over the quiz's place file, on the map screen that is on
// display; the file is the active quiz file until the reset. Returns the main
// menu after reset_quiz.
NextScreen run_quiz(Machine& machine, ProgramState& state, const QuizScreen& quiz);

// Empties the quiz state and active_quiz_file.
void reset_quiz(ProgramState& state);

} // namespace zarv
