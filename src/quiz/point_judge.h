// Judging a point on the map, as a teacher judges a finger on a blind map.
#pragma once

#include <cstdint>

#include "places/atlas_record.h"
#include "places/place_table.h"

namespace zarv {

// A point beside a spot-drawn island or micro-state counts for it this near.
inline constexpr int spot_reach_px = 4;
// A point counts for a city this near to the centre of its marker.
inline constexpr int city_reach_px = 8;

struct PointVerdict {
    bool right = false;
    int16_t place = 0; // the place of the table at the point; 0 where none is
};

// Place `asked` of the table, pointed at (x, y). With a country grid (a
// country quiz of a map in the atlas): right on the asked country's land, or
// near its spot; the place at the point is the one whose country is there.
// Without (cities, a teacher's list): right near the asked place's marker, or
// nearer to it than to any place of another name; the place at the point is
// the nearest one, when it is near enough.
PointVerdict judge_point(const PlaceTable& table, const CountryGrid* grid, int16_t asked, int x_px, int y_px);

} // namespace zarv
