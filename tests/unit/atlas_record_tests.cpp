// The atlas's per-pixel country record as the pointing quiz reads it: a
// small manifest read right, and every fault in one gives no grid at all.
#include <gtest/gtest.h>

#include <string>

#include "places/atlas_record.h"

namespace zarv {
namespace {

// Builds small atlas manifests around the parts under test and feeds them to read_country_grid.
// The area, the rows and the spots are put in as raw JSON, so a test can break one of them and
// keep the rest sound. The file asked about belongs to the second map, while the first map shares
// zarvdat6.dat with it, so the reader has to pick the map by its place files.
std::string manifest(const std::string& area, const std::string& rows,
                     const std::string& spots = R"({"SM": [635, 471]})")
{
    return R"({"maps": [{"picture": "x.pcx", "place_files": {"zarvdat6.dat": []}},
  {"picture": "zarvtek2.pcx", "place_files": {"zarvlan5.dat": [], "zarvdat6.dat": []},
   "map_area_px": )" +
           area + R"(, "country_ids": {"1": "SM", "2": "IT"}, "id_grid": )" + rows + R"(, "spots": )" + spots + "}]}";
}

// Both ends count: columns 630 to 639 and rows 470 to 472 make a grid of 10 by 3.
const std::string area = R"({"left": 630, "top": 470, "right": 639, "bottom": 472})";
// A run is value*count, and a bare value counts once. Each row must fill the 10 columns: 4 + 5 +
// 1, then 10, then 1 + 1 + 1 + 7.
const std::string rows = R"(["0*4 2*5 1", "2*10", "0 1 2 0*7"])";

TEST(AtlasRecord, AMapsCountriesPixelByPixelAndItsSpots)
{
    // The capitals check that the file name is matched without regard to case.
    const auto grid = read_country_grid(manifest(area, rows), "ZARVLAN5.DAT");
    ASSERT_TRUE(grid.has_value());
    // Column 633 is the fourth of the area and the last of the four zeros; 634 begins the run of
    // 2.
    EXPECT_EQ(country_at(*grid, 633, 470), 0);
    EXPECT_EQ(country_at(*grid, 634, 470), 2);
    EXPECT_EQ(country_at(*grid, 639, 470), 1);
    EXPECT_EQ(country_at(*grid, 631, 472), 1);
    EXPECT_EQ(country_at(*grid, 629, 471), 0) << "left of the map area";
    EXPECT_EQ(country_at(*grid, 630, 473), 0) << "below it";
    ASSERT_EQ(grid->spots.size(), 1U);
    EXPECT_EQ(grid->spots[0].country, 1);
    EXPECT_EQ(grid->spots[0].x_px, 635);
    EXPECT_FALSE(read_country_grid(manifest(area, rows), "zarvlan4.dat").has_value()) << "no map asks it";
}

TEST(AtlasRecord, AFaultyManifestGivesNoGrid)
{
    // Apart from the broken texts, each case departs from the sound manifest in its rows or in its
    // area, so that one fault alone has to be enough.
    const std::string cases[] = {
        "",
        "{",
        manifest(area, rows).substr(0, 200),
        manifest(area, R"(["0*4 2*5 1", "2*10"])"),                  // a row short
        manifest(area, R"(["0*4 2*5 1", "2*11", "0 1 2 0*7"])"),     // a row too long
        manifest(area, R"(["0*4 2*5 1", "2*99999999999", "0*10"])"), // a count beyond any row
        manifest(area, R"(["0*4 2*5 1", "2*x", "0*10"])"),
        manifest(area, R"(["0*4 2*5 1", "70000*10", "0*10"])"),
        manifest(area, R"(["0*4 2*5 1", "-1*10", "0*10"])"),
        manifest(R"({"left": 630, "top": 470, "right": 640, "bottom": 472})", rows),
        manifest(R"({"left": 639, "top": 470, "right": 630, "bottom": 472})", rows),
        manifest(R"({"left": 630.5, "top": 470, "right": 639, "bottom": 472})", rows),
        std::string(100, '[') + std::string(100, ']'),
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(read_country_grid(text, "zarvlan5.dat").has_value()) << text;
    }
    // A spot off the screen is left out; the grid stands.
    EXPECT_FALSE(read_country_grid(manifest(area, rows, R"({"SM": [635, 471], "IT": "x"})"), "zarvlan5.dat"));
    // 640 is one past the last screen column, 639. Unlike the spot above that is no pair of
    // numbers, this costs just the spot.
    const auto grid = read_country_grid(manifest(area, rows, R"({"SM": [640, 1]})"), "zarvlan5.dat");
    ASSERT_TRUE(grid.has_value());
    EXPECT_TRUE(grid->spots.empty());
}

} // namespace
} // namespace zarv
