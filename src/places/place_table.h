// The place table: the places of one place file, numbered from 1 in file
// order, with their marker positions, and the question order beside them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine.h"
#include "platform/text.h"

namespace zarv {

inline constexpr int16_t place_capacity = 120;

struct Place {
    Text name;
    int16_t x = 0; // the marker's top-left corner on the screen
    int16_t y = 0;
};

struct PlaceTable {
    int16_t place_count = 0;                        // as read; 0 when no quiz runs
    std::array<Place, place_capacity + 1> places{}; // number 0 is never a place
    std::array<int16_t, place_capacity + 1> question_order{};
};

// Reads the file named `file_name` as file number 2: the count, then a name,
// x and y per place. A count above the table's room raises 9 before any place
// is read.
void load_places(Machine& machine, PlaceTable& table, const Text& file_name);

} // namespace zarv
