// The atlas's per-pixel country record, read from its manifest (atlas.json
// beside the maps): which country each pixel of a map's land belongs to, and
// where the islands and micro-states too small to point at have their spot.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "platform/text.h"

namespace zarv {

inline const Text atlas_file_name = "atlas.json";

struct AtlasSpot {
    uint16_t country = 0;
    int16_t x_px = 0; // the spot's centre on the screen
    int16_t y_px = 0;
};

// A map's countries pixel by pixel; 0 is the sea, or land of no country.
struct CountryGrid {
    int16_t left_px = 0;
    int16_t top_px = 0;
    int16_t width_px = 0;
    int16_t height_px = 0;
    std::vector<uint16_t> countries; // row by row over the map area
    std::vector<AtlasSpot> spots;
};

// The grid of the map that asks `place_file` (names compared without regard
// to ASCII letter case), from the manifest's text; nothing when the text is
// no manifest with such a map, or its record of that map is incomplete.
std::optional<CountryGrid> read_country_grid(std::string_view atlas_json, const Text& place_file);

// The same from the manifest among the machine's files; nothing without one.
std::optional<CountryGrid> load_country_grid(Machine& machine, const Text& place_file);

// The country number at (x, y) of the screen; 0 off the map area.
uint16_t country_at(const CountryGrid& grid, int x_px, int y_px);

} // namespace zarv
