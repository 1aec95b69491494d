// The program's own state, one instance of each, beside the machine.
#pragma once

#include <array>
#include <cstdint>

#include "platform/text.h"
#include "quiz/place_table.h"
#include "quiz/question_order.h"

namespace zarv {

// 101 words; the captured 7 x 7 block image uses the first 16.
using MarkerSprite = std::array<int16_t, 101>;

struct Tally {
    int16_t right_count = 0;
    int16_t wrong_count = 0;
};

struct ProgramState {
    MarkerSprite marker_sprite{};
    // Shared by the three line animations; runs 1 to 15 and again from 1.
    int16_t line_colour = 0;
    // The place file of the running quiz; empty when none runs.
    Text active_quiz_file;
    PlaceTable places;
    ChoiceSet choices;
    Tally tally;
    // The error trap's next step when one of its own steps fails.
    int trap_next_step = 0;
};

} // namespace zarv
