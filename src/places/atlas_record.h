// The atlas's per-pixel country record, built into the program from the
// atlas's manifest: which country each pixel of a map's land belongs to, and
// where the islands and micro-states too small to point at have their spot.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/text.h"

namespace zarv {

struct AtlasSpot {
    uint16_t country = 0;
    int16_t x_px = 0; // the spot's centre on the screen
    int16_t y_px = 0;
};

// One map as the atlas records it. Its rows hold one country number per
// pixel of the map area, run-length coded as "number*count" (or a lone
// number) separated by blanks; 0 is sea, or land of no country.
struct AtlasMapRecord {
    const char* picture = "";
    std::span<const char* const> place_files;
    int16_t left_px = 0;
    int16_t top_px = 0;
    int16_t width_px = 0;
    int16_t height_px = 0;
    std::span<const char* const> rows;
    std::span<const AtlasSpot> spots;
};

std::span<const AtlasMapRecord> atlas_maps();

// A map's countries pixel by pixel, unpacked.
struct CountryGrid {
    int16_t left_px = 0;
    int16_t top_px = 0;
    int16_t width_px = 0;
    int16_t height_px = 0;
    std::vector<uint16_t> countries; // row by row over the map area
    std::vector<AtlasSpot> spots;
};

// The grid of the map that asks `place_file` (names compared without regard
// to ASCII letter case); nothing when the atlas has no such map, or its
// record does not cover its area.
std::optional<CountryGrid> country_grid_of_place_file(const Text& place_file);

// The country number at (x, y) of the screen; 0 off the map area.
uint16_t country_at(const CountryGrid& grid, int x_px, int y_px);

} // namespace zarv
