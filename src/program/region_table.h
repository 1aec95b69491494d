// The six regions of the quiz: the key that chooses each in the main menu, its
// labels, its map picture and its place files.
#pragma once

#include <array>
#include <cstdint>

#include "platform/text.h"

namespace zarv {

struct Region {
    Text key;
    Text menu_label;
    int16_t menu_row = 0;
    Text map_picture_file;
    Text map_screen_label;
    Text country_file; // empty for the Netherlands, which has only cities
    Text city_file;
};

// The file numbers do not follow the menu's order; this table is the mapping.
const std::array<Region, 6>& region_table();

inline const Text country_question = "Welk land is dit ?";
inline const Text city_question = "Welke stad is dit ?";

} // namespace zarv
