// The quiz that asks "Waar ligt ...?": the map without the marker, the
// place's name on the question's row, and the player points at the map,
// with the pointing device or with a cursor in the marker's shape.
#pragma once

#include "platform/machine.h"
#include "program/next_screen.h"
#include "program/program_state.h"

namespace zarv {

// The cursor's first point in a run: the middle of the map.
inline constexpr int16_t cursor_start_x = 475;
inline constexpr int16_t cursor_start_y = 200;
// How far an arrow key moves the cursor, and with Shift held.
inline constexpr int16_t cursor_step_px = 8;
inline constexpr int16_t cursor_fine_step_px = 1;

// One whole pointing quiz, as run_quiz is one whole quiz of the PC's own way:
// the same opening count, tally, Esc, result and reset. Returns the main menu.
NextScreen run_pointing_quiz(Machine& machine, ProgramState& state, const QuizScreen& quiz);

// The question's row: "Waar ligt Zwolle ?"
Text pointing_question(const Text& name);

} // namespace zarv
