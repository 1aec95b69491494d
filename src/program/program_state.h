// The program's own state, one instance of each, beside the machine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "places/atlas_record.h"
#include "places/own_list.h"
#include "places/place_table.h"
#include "places/question_order.h"
#include "platform/text.h"

namespace zarv {

// 101 words; the captured 7 x 7 block image uses the first 16.
using MarkerSprite = std::array<int16_t, 101>;

// How the quiz asks: the PC's own way (name the marked place out of three)
// or pointing at the map ("Waar ligt ...?").
enum class AskWay : uint8_t { choose, point };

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
    // A practice list's places and the rest of its map, which the choices
    // are drawn from; empty otherwise (the choices come from `places`).
    PlaceTable choice_places;
    ChoiceSet choices;
    Tally tally;
    // The error trap's next step when one of its own steps fails.
    int trap_next_step = 0;
    // A teacher's list, asked in place of its region's city file for the
    // whole session.
    std::optional<OwnList> own_list;
    // How the quiz asks, chosen before the program starts; the PC's own way
    // unless a host chose pointing.
    AskWay ask_way = AskWay::choose;
    // Pointing: the cursor's point (it stays from one question to the next)
    // and the countries of the map asked.
    int16_t cursor_x = 0;
    int16_t cursor_y = 0;
    std::optional<CountryGrid> country_grid;
};

// The colour of an animation pass's line: one step on from the last, and after
// 15 the next pass starts again from 1.
inline int16_t next_line_colour(ProgramState& state)
{
    const auto colour = static_cast<int16_t>(state.line_colour + 1);
    state.line_colour = colour == 15 ? int16_t{0} : colour;
    return colour;
}

} // namespace zarv
