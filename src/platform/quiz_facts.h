// The quiz's facts. Written by tools/make_facts.py from src/quiz_facts.json: change them there.
#pragma once

#include <cstdint>

namespace zarv::facts {

inline constexpr int16_t screen_width_px = 640;
inline constexpr int16_t screen_height_px = 480;
inline constexpr int16_t map_left_px = 311;
inline constexpr int16_t map_top_px = 0;
// Right and bottom are the last pixels inside: 311 to 639 spans 329 columns, 0 to 399 spans 400
// rows.
inline constexpr int16_t map_right_px = 639;
inline constexpr int16_t map_bottom_px = 399;
inline constexpr int16_t marker_size_px = 7;
// The middle of 7 pixels: offset 3 leaves three on either side, so it must change with the size.
inline constexpr int16_t marker_centre_offset_px = 3;
// XOR with the same colour twice restores a pixel: 1 becomes 13, then 1 again.
inline constexpr int16_t marker_xor_colour = 12;
inline constexpr int16_t marker_spacing_px = 8;
inline constexpr int16_t largest_shift_px = 2;
inline constexpr int16_t water_colour = 1;
inline constexpr int16_t help_columns = 80;

struct RegionFacts {
    const char* key;
    const char* label; // as the map's screen shows it
    const char* picture;
    const char* country_file;
    const char* city_file;
};

// File numbers do not follow the key: "3" pairs zarvtek5 with zarvlan4 and zarvdat5. Byte 0x89 is
// e with diaeresis in code page 437.
inline constexpr RegionFacts regions[] = {
    {"1", "NEDERLAND", "zarvtek1.pcx", "", "zarvdat1.dat"},
    {"2", "EUROPA", "zarvtek2.pcx", "zarvlan5.dat", "zarvdat6.dat"},
    {"3", "AFRIKA", "zarvtek5.pcx", "zarvlan4.dat", "zarvdat5.dat"},
    {"4", "AZI\x89", "zarvtek6.pcx", "zarvlan3.dat", "zarvdat4.dat"},
    {"5", "NOORD-AMERIKA", "zarvtek3.pcx", "zarvlan1.dat", "zarvdat2.dat"},
    {"6", "ZUID-AMERIKA", "zarvtek4.pcx", "zarvlan2.dat", "zarvdat3.dat"},
};

} // namespace zarv::facts
