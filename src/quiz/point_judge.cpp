// Judging a point.
#include "quiz/point_judge.h"

#include "places/own_list.h"

namespace zarv {

namespace {

// The marker's centre: its top-left corner plus half its size.
constexpr int marker_centre_px = marker_size_px / 2;

// The result stays squared, so a reach has to be squared before it is compared with it. Place
// coordinates are the marker's top-left corner, while the point is taken as it stands.
int squared_distance(const Place& place, int x_px, int y_px)
{
    const int dx = place.x + marker_centre_px - x_px;
    const int dy = place.y + marker_centre_px - y_px;
    return dx * dx + dy * dy;
}

// A place carries no country of its own here: it belongs to whatever land lies under its marker's
// centre, and 0 means no country there.
uint16_t country_of(const CountryGrid& grid, const Place& place)
{
    return country_at(grid, place.x + marker_centre_px, place.y + marker_centre_px);
}

// The country whose spot lies within reach of the point; 0 for none.
uint16_t spot_country(const CountryGrid& grid, int x_px, int y_px)
{
    // Starting one above the squared reach lets the strict comparison accept a spot exactly at the
    // reach. With a reach of 4 this is 17: a spot 4 px to the side gives 16 and counts, one at 4
    // and 1 gives 17 and does not. Of equally near spots the first in the grid wins.
    int best = spot_reach_px * spot_reach_px + 1;
    uint16_t country = 0;
    for (const AtlasSpot& spot : grid.spots) {
        const int dx = spot.x_px - x_px;
        const int dy = spot.y_px - y_px;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            country = spot.country;
        }
    }
    return country;
}

bool near_spot_of(const CountryGrid& grid, uint16_t country, int x_px, int y_px)
{
    for (const AtlasSpot& spot : grid.spots) {
        const int dx = spot.x_px - x_px;
        const int dy = spot.y_px - y_px;
        if (spot.country == country && dx * dx + dy * dy <= spot_reach_px * spot_reach_px) {
            return true;
        }
    }
    return false;
}

int16_t place_of_country(const PlaceTable& table, const CountryGrid& grid, uint16_t country)
{
    // Without this, a place whose marker lies off the land would match a point that also has no
    // country.
    if (country == 0) {
        return 0;
    }
    for (int16_t k = 1; k <= table.place_count; ++k) {
        if (country_of(grid, table.places[static_cast<std::size_t>(k)]) == country) {
            return k;
        }
    }
    return 0;
}

PointVerdict judge_city(const PlaceTable& table, int16_t asked, int x_px, int y_px);

PointVerdict judge_country(const PlaceTable& table, const CountryGrid& grid, int16_t asked, int x_px, int y_px)
{
    const uint16_t wanted = country_of(grid, table.places[static_cast<std::size_t>(asked)]);
    if (wanted == 0) {
        // A marker off every country's land (a list's own place): judged as a city.
        return judge_city(table, asked, x_px, y_px);
    }
    const uint16_t there = country_at(grid, x_px, y_px);
    if (there == wanted || near_spot_of(grid, wanted, x_px, y_px)) {
        return {true, asked};
    }
    // The land under the point names it; beside a spot on the sea, the spot does.
    const int16_t place = place_of_country(table, grid, there);
    // The spot is also tried when the land's country has no place in the table.
    return {false, place != 0 ? place : place_of_country(table, grid, spot_country(grid, x_px, y_px))};
}

PointVerdict judge_city(const PlaceTable& table, int16_t asked, int x_px, int y_px)
{
    const Place& wanted = table.places[static_cast<std::size_t>(asked)];
    const int to_wanted = squared_distance(wanted, x_px, y_px);
    // Stays true only while the asked place is strictly nearer than every place of another name; a
    // tie ends it.
    bool nearest = true;
    int16_t nearest_other = 0;
    int to_nearest_other = 0;
    for (int16_t k = 1; k <= table.place_count; ++k) {
        const Place& other = table.places[static_cast<std::size_t>(k)];
        // A second place of the same name is the same answer.
        if (other.name == wanted.name) {
            continue;
        }
        const int to_other = squared_distance(other, x_px, y_px);
        nearest = nearest && to_wanted < to_other;
        // The test for 0 takes the first other place whatever its distance, so the initial
        // distance of 0 is never compared.
        if (nearest_other == 0 || to_other < to_nearest_other) {
            nearest_other = k;
            to_nearest_other = to_other;
        }
    }
    if (to_wanted <= city_reach_px * city_reach_px || nearest) {
        return {true, asked};
    }
    // Getting here means that some other name was at least as near, so nearest_other is set.
    return {false, to_nearest_other <= city_reach_px * city_reach_px ? nearest_other : int16_t{0}};
}

} // namespace

PointVerdict judge_point(const PlaceTable& table, const CountryGrid* grid, int16_t asked, int x_px, int y_px)
{
    // An `asked` outside 1 to place_count gets the default verdict, wrong with no place, before it
    // can index the table.
    if (asked < 1 || asked > table.place_count) {
        return {};
    }
    return grid != nullptr ? judge_country(table, *grid, asked, x_px, y_px) : judge_city(table, asked, x_px, y_px);
}

} // namespace zarv
