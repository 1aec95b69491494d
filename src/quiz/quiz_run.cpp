// The quiz run.
#include "quiz/quiz_run.h"

namespace zarv {

void run_quiz(Machine& machine, ProgramState& state, const Text& question_line)
{
    (void)machine;
    (void)question_line;
    reset_quiz(state); // the questions come with the place files
}

void reset_quiz(ProgramState& state)
{
    state.active_quiz_file.clear();
}

} // namespace zarv
