// A teacher's own list: a place file with one line in front of it, holding
// the question to ask and the menu key of the region whose map it uses. It is
// read by the program's own item reader, with one difference from the shipped
// files: a line feed alone also ends a line. A list is checked whole before
// the program starts, so each fault is a problem to report, never a run-time
// error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "places/place_table.h"
#include "platform/quiz_facts.h"
#include "platform/text.h"

namespace zarv {

// The map pictures fill x 311 to 639 and y 0 to 399: right of the frame's
// line at x 310 and above the one at y 400. A marker is on the map when its
// whole 7 x 7 block is.
inline constexpr int16_t map_left_px = facts::map_left_px;
inline constexpr int16_t map_right_px = facts::map_right_px;
inline constexpr int16_t map_top_px = facts::map_top_px;
inline constexpr int16_t map_bottom_px = facts::map_bottom_px;
inline constexpr int16_t marker_size_px = facts::marker_size_px;
inline constexpr int16_t marker_x_max = map_right_px - marker_size_px + 1;  // 633
inline constexpr int16_t marker_y_max = map_bottom_px - marker_size_px + 1; // 393

// Row 6, where the question stands, is blanked 32 columns wide after a quiz.
inline constexpr std::size_t question_capacity = 32;

struct OwnList {
    Text question_line;        // 1 to 32 characters
    Text region_key;           // "1" to "6": the region's key in the main menu
    std::vector<Place> places; // 1 to 120 places, at least three names
    Text file_name;            // set by whoever read it: named by the trap and the reports
    // A practice list's other places of its map: offered as choices and
    // judged against, never asked, so that a list of one or two can be played.
    std::vector<Place> choice_places{};
    // A practice list of countries is asked where the countries would be.
    bool in_place_of_countries = false;
};

// Puts the list's places into the table, as load_places puts a file's.
void load_own_list(PlaceTable& table, const OwnList& list);

// The places the choices are drawn from and a point is judged against: the
// list's places, then its choice places; none when it has no choice places.
void load_choice_places(PlaceTable& table, const OwnList& list);

enum class ListFault {
    no_question,         // the first item is not a question in double quotes
    question_too_long,   // number: its length
    no_region,           // no key 1 to 6 after the question on the first line
    first_line_too_long, // the count stands on the first line too
    no_count,            // detail: the item where the count belongs
    too_many_places,     // detail: the count
    list_ends_early,     // number: the count; place: the first one missing
    no_name,             // place: the place without a name
    control_character,   // in the question (place 0) or a name
    not_a_number,        // detail: the item where x or y belongs
    off_the_map,         // detail: "x,y"
    too_few_names,       // number: how many different names there are
};

struct ListProblem {
    ListFault fault = ListFault::no_question;
    int line = 0;  // the line of the item at fault, from 1
    int place = 0; // the place at fault, from 1; 0 for the first line
    Text name;     // that place's name, when it has one
    Text detail;
    int number = 0;
};

// Reads a whole list whose names are already in code page 437.
std::variant<OwnList, ListProblem> read_own_list(const Text& bytes);

} // namespace zarv
