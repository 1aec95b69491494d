// The steps that both ways of asking share: the opening count, the waits,
// the reports and the result lines.
#pragma once

#include <cstdint>

#include "platform/machine.h"
#include "program/next_screen.h"
#include "program/program_state.h"
#include "quiz/report/quiz_observer.h"

namespace zarv {

// Any key, Esc and keys without a character included.
Text wait_for_key(Machine& machine);

// "Er zijn", the count, "opgavens" on row 4, in colour 1.
void open_quiz(Machine& machine, const ProgramState& state);

// The label as the map screen shows it, without the blanks that place it.
Text region_name(const Text& label);

void report_answer(Machine& machine, const AnsweredQuestion& question);
void report_end(Machine& machine, QuizEnd end);

// Rows 4 to 6 blanked, the three result lines, the report of the end.
void show_result(Machine& machine, const ProgramState& state);

// Loads the quiz's places (the teacher's list or the place file) and checks
// that the three choices can be filled.
void load_quiz_places(Machine& machine, ProgramState& state, const QuizScreen& quiz);

// The places the choices come from and a point is judged against.
const PlaceTable& choice_places(const ProgramState& state);

} // namespace zarv
