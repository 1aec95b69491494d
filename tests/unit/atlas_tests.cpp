// The delivered maps and place files, checked against the atlas manifest with
// the program's own readers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "hosts/common/cp437_unicode.h"
#include "maps/picture_loader.h"
#include "places/place_table.h"
#include "platform/palette.h"
#include "program/region_table.h"
#include "support/json.h"
#include "support/test_support.h"

namespace zarv {
namespace {

const std::string data_dir = ZARV_SOURCE_DIR "/data";

const test::Json& manifest()
{
    static const test::Json json = test::parse_json(test::read_text_file(data_dir + "/atlas.json"));
    return json;
}

double marker_contrast(uint8_t colour)
{
    const PaletteColour a = standard_palette[colour];
    const PaletteColour b = standard_palette[colour ^ 12];
    auto d = [](int x, int y) { return static_cast<double>((x - y) * (x - y)); };
    return std::sqrt(d(a.red, b.red) + d(a.green, b.green) + d(a.blue, b.blue));
}

struct Area {
    int left, top, right, bottom;
};

// The id grid of a map: runs "value*count" a row.
std::vector<std::vector<int>> id_grid(const test::Json& map)
{
    std::vector<std::vector<int>> rows;
    for (const test::Json& row : map["id_grid"].array) {
        std::vector<int> ids;
        std::istringstream runs(row.string);
        std::string run;
        while (runs >> run) {
            const auto star = run.find('*');
            ids.insert(ids.end(), static_cast<std::size_t>(std::stoi(run.substr(star + 1))),
                       std::stoi(run.substr(0, star)));
        }
        rows.push_back(ids);
    }
    return rows;
}

TEST(Atlas, EveryRegionHasItsFilesInTheManifest)
{
    std::set<std::string> pictures;
    std::set<std::string> place_files;
    for (const test::Json& map : manifest()["maps"].array) {
        pictures.insert(map["picture"].string);
        for (const auto& [file, places] : map["place_files"].object) {
            place_files.insert(file);
        }
    }
    for (const Region& region : region_table()) {
        EXPECT_EQ(pictures.count(region.map_picture_file), 1U) << region.map_picture_file;
        EXPECT_EQ(place_files.count(region.city_file), 1U) << region.city_file;
        if (!region.country_file.empty()) {
            EXPECT_EQ(place_files.count(region.country_file), 1U) << region.country_file;
        }
    }
}

TEST(Atlas, PicturesAndPlacesAgreeWithTheManifest)
{
    const double threshold = manifest()["marker"]["contrast_threshold"].number;
    for (const test::Json& map : manifest()["maps"].array) {
        const std::string picture_name = map["picture"].string;
        SCOPED_TRACE(picture_name);
        Machine machine;
        machine.files.directory = data_dir;
        set_screen_mode(machine.console, ScreenMode::graphics);
        load_map_picture(machine, picture_name);
        const GraphicsScreen& screen = machine.console.graphics;
        const Area area{static_cast<int>(map["map_area_px"]["left"].number),
                        static_cast<int>(map["map_area_px"]["top"].number),
                        static_cast<int>(map["map_area_px"]["right"].number),
                        static_cast<int>(map["map_area_px"]["bottom"].number)};
        EXPECT_GE(area.left, 311);
        EXPECT_LE(area.bottom, 399);
        // Everything outside the map area is black: the quiz writes there.
        int outside = 0;
        for (int y = 0; y < screen_height_px; ++y) {
            for (int x = 0; x < screen_width_px; ++x) {
                const bool in_area = x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
                outside += !in_area && pixel_at(screen, x, y) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(outside, 0);
        const auto ids = id_grid(map);
        ASSERT_EQ(ids.size(), static_cast<std::size_t>(area.bottom - area.top + 1));

        for (const auto& [file, places] : map["place_files"].object) {
            SCOPED_TRACE(file);
            PlaceTable table;
            load_places(machine, table, file);
            ASSERT_EQ(table.place_count, static_cast<int16_t>(places.array.size()));
            EXPECT_GE(table.place_count, 3);
            std::set<Text> names;
            for (int16_t k = 1; k <= table.place_count; ++k) {
                const test::Json& expected = places[static_cast<std::size_t>(k - 1)];
                const Place& place = table.places[static_cast<std::size_t>(k)];
                int missing = 0;
                EXPECT_EQ(place.name, cp437_of_utf8(expected["name"].string, &missing));
                EXPECT_EQ(missing, 0) << expected["name"].string;
                EXPECT_LE(place.name.size(), 22U) << place.name;
                EXPECT_TRUE(names.insert(place.name).second) << "twice: " << place.name;
                EXPECT_EQ(place.x, static_cast<int16_t>(expected["marker"][0].number));
                EXPECT_EQ(place.y, static_cast<int16_t>(expected["marker"][1].number));
                // The whole 7 x 7 marker inside the map area.
                EXPECT_TRUE(place.x >= area.left && place.x + 6 <= area.right && place.y >= area.top &&
                            place.y + 6 <= area.bottom)
                    << expected["name"].string;
                const int cx = place.x + 3;
                const int cy = place.y + 3;
                const uint8_t under = pixel_at(screen, cx, cy);
                EXPECT_GE(marker_contrast(under), threshold) << expected["name"].string;
                if (expected["source"].string == "DCW") {
                    const int id =
                        ids[static_cast<std::size_t>(cy - area.top)][static_cast<std::size_t>(cx - area.left)];
                    EXPECT_EQ(map["country_ids"][std::to_string(id)].string, expected["id"].string)
                        << expected["name"].string << " is not on its own land";
                    EXPECT_EQ(under, static_cast<uint8_t>(map["colours"][expected["id"].string].number));
                } else {
                    EXPECT_LE(std::abs(cx - expected["projected_px"][0].number), 1.0) << expected["name"].string;
                    EXPECT_LE(std::abs(cy - expected["projected_px"][1].number), 1.0) << expected["name"].string;
                }
            }
        }
    }
}

} // namespace
} // namespace zarv
