// The delivered maps and place files, checked against the atlas manifest with
// the program's own readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>

#include "hosts/text/cp437_unicode.h"
#include "maps/picture_loader.h"
#include "places/place_table.h"
#include "platform/palette.h"
#include "platform/quiz_facts.h"
#include "program/region_table.h"
#include "support/json.h"
#include "support/test_support.h"

namespace zarv {
namespace {

// Checks the maps, place files and gazetteer under data_dir against atlas.json, and that manifest
// against tables written out below. manifest() parses the file once; many tests walk its maps and
// build a LoadedMap for each, which loads the picture with the program's own reader and unpacks
// the id grid. Two views of a pixel then meet: pixel() gives the colour drawn, id_at() the country
// recorded. Both take screen coordinates, while ids is indexed from the corner of the map area.
// pixel_of turns a latitude and longitude into screen coordinates.
const std::string data_dir = ZARV_SOURCE_DIR "/data";

// Parsed at the first call and kept until the program ends, so pointers and references into it,
// such as LoadedMap::json or the result of map_with, stay valid in all the tests.
const test::Json& manifest()
{
    static const test::Json json = test::parse_json(test::read_text_file(data_dir + "/atlas.json"));
    return json;
}

// The distance in red, green and blue between a colour and the one its index becomes when bits 2
// and 3 are flipped: index 1 is compared with 13, index 6 with 10. A larger result means the two
// are easier to tell apart.
double marker_contrast(uint8_t colour)
{
    const PaletteColour a = standard_palette[colour];
    const PaletteColour b = standard_palette[colour ^ 12];
    auto d = [](int x, int y) { return static_cast<double>((x - y) * (x - y)); };
    return std::sqrt(d(a.red, b.red) + d(a.green, b.green) + d(a.blue, b.blue));
}

// Screen pixels with both ends included, so the width is right - left + 1.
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
            // The number after the star is how often the one before it is repeated: "2*5" adds
            // five pixels of country 2.
            ids.insert(ids.end(), static_cast<std::size_t>(std::stoi(run.substr(star + 1))),
                       std::stoi(run.substr(0, star)));
        }
        rows.push_back(ids);
    }
    return rows;
}

// The number of a country in a map's id grid (0: not on the map).
int grid_id(const test::Json& map, const std::string& code)
{
    int id = 0;
    // The manifest maps number to code, so finding a number means going through the entries; the
    // keys are JSON strings and have to be converted.
    for (const auto& [key, value] : map["country_ids"].object) {
        id = value.string == code ? std::stoi(key) : id;
    }
    return id;
}

// Gathers the file names from all the maps first and then looks up those of each region, so it
// does not matter which map lists a file.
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
        // A region may ask cities only, and then its country file name is empty.
        if (!region.country_file.empty()) {
            EXPECT_EQ(place_files.count(region.country_file), 1U) << region.country_file;
        }
    }
}

// Compares what the program's readers deliver with what the manifest records, map by map: first
// the picture, then each place file entry by entry. The place checks rest on the picture and the
// id grid, so these are loaded and measured first.
TEST(Atlas, PicturesAndPlacesAgreeWithTheManifest)
{
    const double threshold = manifest()["marker"]["contrast_threshold"].number;
    for (const test::Json& map : manifest()["maps"].array) {
        const std::string picture_name = map["picture"].string;
        SCOPED_TRACE(picture_name);
        Machine machine;
        machine.files.directory = data_dir;
        // The pixels are read back from machine.console.graphics below, so the console is put in
        // graphics mode before the picture is loaded.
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
        // An assertion that ends the test, because ids is indexed further down by screen row minus
        // area.top and a short grid would be read past its end.
        ASSERT_EQ(ids.size(), static_cast<std::size_t>(area.bottom - area.top + 1));

        for (const auto& [file, places] : map["place_files"].object) {
            SCOPED_TRACE(file);
            PlaceTable table;
            load_places(machine, table, file);
            // The loop below pairs the entries of table and places by number, so a difference in
            // length has to end the test here.
            ASSERT_EQ(table.place_count, static_cast<int16_t>(places.array.size()));
            EXPECT_GE(table.place_count, 3);
            std::set<Text> names;
            for (int16_t k = 1; k <= table.place_count; ++k) {
                // The table counts its places from 1 and the manifest's array from 0, so place k
                // belongs to entry k - 1.
                const test::Json& expected = places[static_cast<std::size_t>(k - 1)];
                const Place& place = table.places[static_cast<std::size_t>(k)];
                int missing = 0;
                // The place files hold code page 437, so the manifest's UTF-8 name is converted
                // before the two are compared. missing must stay 0, or the name holds a letter
                // that the conversion could not render.
                EXPECT_EQ(place.name, cp437_of_utf8(expected["name"].string, &missing));
                EXPECT_EQ(missing, 0) << expected["name"].string;
                EXPECT_LE(place.name.size(), 22U) << place.name;
                // insert reports false in second when the name is already in the set, which means
                // that the file has it twice.
                EXPECT_TRUE(names.insert(place.name).second) << "twice: " << place.name;
                EXPECT_EQ(place.x, static_cast<int16_t>(expected["marker"][0].number));
                EXPECT_EQ(place.y, static_cast<int16_t>(expected["marker"][1].number));
                // The whole 7 x 7 marker inside the map area.
                EXPECT_TRUE(place.x >= area.left && place.x + 6 <= area.right && place.y >= area.top &&
                            place.y + 6 <= area.bottom)
                    << expected["name"].string;
                // A place records the top left corner of its marker. The marker is 7 pixels wide,
                // so the centre lies 3 further right and down and the last pixel 6 further.
                const int cx = place.x + 3;
                const int cy = place.y + 3;
                const uint8_t under = pixel_at(screen, cx, cy);
                EXPECT_GE(marker_contrast(under), threshold) << expected["name"].string;
                // The two kinds of source are checked in different ways. A DCW entry must have its
                // marker's centre on a pixel with its own id and colour. Any other entry has a
                // projected position, and its marker is measured against that.
                if (expected["source"].string == "DCW") {
                    const int id =
                        ids[static_cast<std::size_t>(cy - area.top)][static_cast<std::size_t>(cx - area.left)];
                    EXPECT_EQ(map["country_ids"][std::to_string(id)].string, expected["id"].string)
                        << expected["name"].string << " is not on its own land";
                    EXPECT_EQ(under, static_cast<uint8_t>(map["colours"][expected["id"].string].number));
                } else {
                    // The city inside its marker; a marker moved off the city's pixel (at most 2 px
                    // each way) is recorded as a shift.
                    const double px = expected["projected_px"][0].number;
                    const double py = expected["projected_px"][1].number;
                    EXPECT_TRUE(px >= place.x && px < place.x + 7 && py >= place.y && py < place.y + 7)
                        << expected["name"].string;
                    // The shift runs from the pixel that holds the city to the marker's centre. A
                    // city at 400.7 lies in pixel 400, so a centre at 402 gives dx = 2, the most
                    // that is allowed.
                    const int dx = cx - static_cast<int>(std::floor(px));
                    const int dy = cy - static_cast<int>(std::floor(py));
                    EXPECT_LE(std::max(std::abs(dx), std::abs(dy)), 2) << expected["name"].string;
                    // The manifest must have the entry exactly when there is a shift: one of 0, 0
                    // written out fails just as a real shift left out does.
                    EXPECT_EQ(expected.has("shift_px"), dx != 0 || dy != 0) << expected["name"].string;
                    if (expected.has("shift_px")) {
                        EXPECT_EQ(expected["shift_px"][0].number, dx) << expected["name"].string;
                        EXPECT_EQ(expected["shift_px"][1].number, dy) << expected["name"].string;
                    }
                }
            }
        }
    }
}

// A map with its picture on a machine's screen, and its places as the quiz reads them.
struct LoadedMap {
    // Points at the map given to the constructor and does not own it, so that map must live
    // longer. Maps taken from manifest() do.
    const test::Json* json = nullptr;
    Machine machine;
    Area area{};
    std::vector<std::vector<int>> ids;

    explicit LoadedMap(const test::Json& map) : json(&map)
    {
        // The directory and the screen mode are set before the picture is loaded. area and ids are
        // filled after it, and id_at needs them both.
        machine.files.directory = data_dir;
        set_screen_mode(machine.console, ScreenMode::graphics);
        load_map_picture(machine, map["picture"].string);
        area = Area{static_cast<int>(map["map_area_px"]["left"].number),
                    static_cast<int>(map["map_area_px"]["top"].number),
                    static_cast<int>(map["map_area_px"]["right"].number),
                    static_cast<int>(map["map_area_px"]["bottom"].number)};
        ids = id_grid(map);
    }

    uint8_t pixel(int x, int y) const { return pixel_at(machine.console.graphics, x, y); }

    // The country under a screen pixel (0 for sea), by the manifest's grid.
    int id_at(int x, int y) const
    {
        // Takes screen coordinates and subtracts the corner of the area to get the index. There is
        // no check on the range, so the point must lie within the area.
        return ids[static_cast<std::size_t>(y - area.top)][static_cast<std::size_t>(x - area.left)];
    }

    PlaceTable places(const std::string& file)
    {
        // Reads the file anew at each call and returns a table of its own, so a caller that needs
        // it more than once keeps the result.
        PlaceTable table;
        load_places(machine, table, file);
        return table;
    }
};

std::string utf8_of(const Text& text)
{
    return utf8_of_cp437(text);
}

// The names in a place file, as the quiz reads them, and those its map leaves out.
std::set<std::string> names_in(LoadedMap& map, const std::string& file)
{
    std::set<std::string> names;
    const PlaceTable table = map.places(file);
    for (int16_t k = 1; k <= table.place_count; ++k) {
        names.insert(utf8_of(table.places[static_cast<std::size_t>(k)].name));
    }
    return names;
}

// Gives an empty set for a file without such a list. On the way it checks that each entry has a
// reason and numbers for its latitude and longitude, so these checks run again in each test that
// calls it.
std::set<std::string> left_out_of(const test::Json& map, const std::string& file)
{
    std::set<std::string> names;
    // Asked first, because looking up an absent key throws.
    if (map["left_out"].has(file)) {
        for (const test::Json& entry : map["left_out"][file].array) {
            names.insert(entry["name"].string);
            EXPECT_FALSE(entry["reason"].string.empty()) << entry["name"].string;
            EXPECT_EQ(entry["lat"].kind, test::Json::Kind::number) << entry["name"].string;
            EXPECT_EQ(entry["lon"].kind, test::Json::Kind::number) << entry["name"].string;
        }
    }
    return names;
}

// Compares each pair of places in a file with the spacing that the manifest promises.
TEST(Atlas, NoTwoMarkersOfAFileAreCloserThanEightPixels)
{
    const double spacing = manifest()["marker_spacing_px"].number;
    // The spacing comes from the manifest itself, so without this lower bound a smaller number
    // there would quietly loosen the test.
    EXPECT_GE(spacing, 8.0);
    for (const test::Json& json : manifest()["maps"].array) {
        LoadedMap map(json);
        for (const auto& [file, places] : json["place_files"].object) {
            const PlaceTable table = map.places(file);
            for (int16_t a = 1; a <= table.place_count; ++a) {
                // Starts after a, so that a pair is compared once and a place is not compared with
                // itself.
                for (int16_t b = static_cast<int16_t>(a + 1); b <= table.place_count; ++b) {
                    const Place& p = table.places[static_cast<std::size_t>(a)];
                    const Place& q = table.places[static_cast<std::size_t>(b)];
                    // These are corners, not centres, but the markers are all of one size, so the
                    // distance is the same. Markers 6 across and 6 down from each other are 8.49
                    // apart and pass; 5 and 6 give 7.81, too little for a spacing of 8.
                    EXPECT_GE(std::hypot(p.x - q.x, p.y - q.y), spacing)
                        << file << ": " << utf8_of(p.name) << " and " << utf8_of(q.name);
                }
            }
        }
    }
}

// Looks at what was really drawn: the id below each marker's centre, the black dot of each
// GeoNames city with land beside it, and the spots that stand for very small countries.
TEST(Atlas, MarkersDotsAndSpotsStandOnLand)
{
    for (const test::Json& json : manifest()["maps"].array) {
        SCOPED_TRACE(json["picture"].string);
        LoadedMap map(json);
        for (const auto& [file, places] : json["place_files"].object) {
            const PlaceTable table = map.places(file);
            for (int16_t k = 1; k <= table.place_count; ++k) {
                const Place& place = table.places[static_cast<std::size_t>(k)];
                const int cx = place.x + 3;
                const int cy = place.y + 3;
                EXPECT_NE(map.id_at(cx, cy), 0) << file << ": " << utf8_of(place.name) << " is in the sea";
                const test::Json& expected = places[static_cast<std::size_t>(k - 1)];
                if (expected["source"].string == "GeoNames") {
                    // The city's dot on its own pixel, and land around it.
                    const int dot_x = static_cast<int>(expected["dot"][0].number);
                    const int dot_y = static_cast<int>(expected["dot"][1].number);
                    EXPECT_EQ(dot_x, static_cast<int>(std::floor(expected["projected_px"][0].number)));
                    EXPECT_EQ(dot_y, static_cast<int>(std::floor(expected["projected_px"][1].number)));
                    // The dot is drawn in colour 0. The colour of the city's own land therefore
                    // cannot be read at this pixel, which is why the neighbours are looked at
                    // next.
                    EXPECT_EQ(map.pixel(dot_x, dot_y), 0) << utf8_of(place.name);
                    int land = 0;
                    // One neighbour that is not water is enough: a harbour town may have sea on
                    // three sides. A black border pixel counts as land here too.
                    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                        land += map.pixel(dot_x + dx, dot_y + dy) != 1 ? 1 : 0;
                    }
                    EXPECT_GT(land, 0) << utf8_of(place.name) << " has only sea around its dot";
                }
            }
        }
        // A micro-state or an island state shows a whole 3 x 3 spot of its own colour.
        for (const auto& [code, centre] : json["spots"].object) {
            // A spot whose country has no colour of its own in the manifest is passed over, as
            // there is nothing to compare its pixels with.
            if (!json["colours"].has(code)) {
                continue;
            }
            const auto colour = static_cast<uint8_t>(json["colours"][code].number);
            int own = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = static_cast<int>(centre[0].number) + dx;
                    const int y = static_cast<int>(centre[1].number) + dy;
                    // Black is accepted beside the country's colour, since a dot may cover part of
                    // the spot. The id has no such exception and must be right at all nine pixels.
                    own += map.pixel(x, y) == colour || map.pixel(x, y) == 0 ? 1 : 0;
                    EXPECT_EQ(json["country_ids"][std::to_string(map.id_at(x, y))].string, code);
                }
            }
            EXPECT_EQ(own, 9) << code;
        }
    }
}

// Goes over each pixel of a map once and gathers two kinds of clash: a country pixel drawn in a
// colour that is not its own, and two countries of one colour that come too near each other. The
// failures are reported at the end, one for each pair and not one for each pixel.
TEST(Atlas, CountriesCloserThanFivePixelsHaveDifferentColoursAndEveryPieceItsOwn)
{
    constexpr int near_px = 5;
    for (const test::Json& json : manifest()["maps"].array) {
        SCOPED_TRACE(json["picture"].string);
        LoadedMap map(json);
        // Holds just the countries that have a colour. The sea's id 0 and countries without one
        // are absent, and the count checks below pass over them.
        std::map<int, int> colour_of;
        for (const auto& [id, code] : json["country_ids"].object) {
            if (json["colours"].has(code.string)) {
                colour_of[std::stoi(id)] = static_cast<int>(json["colours"][code.string].number);
            }
        }
        // A pair with two ids, the smaller first, means two countries that are too close. A
        // negative second number means a wrong colour: {12, -6} says that country 12 has pixels of
        // colour 6. Being a set, it keeps one entry however many pixels show the same clash.
        std::set<std::pair<int, int>> clashes;
        const int width = map.area.right - map.area.left + 1;
        const int height = map.area.bottom - map.area.top + 1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int a = map.ids[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                if (colour_of.count(a) == 0) {
                    continue;
                }
                // Each piece of a country, exclaves too, in its colour (or a border, dot or river).
                const uint8_t under = map.pixel(x + map.area.left, y + map.area.top);
                // Colour 0 is a border or a dot and colour 1 is water, and both may lie on any
                // country's land.
                if (under != 0 && under != 1 && under != colour_of[a]) {
                    clashes.insert({a, -static_cast<int>(under)});
                }
                // Looks at the rows from this one down, and on this row just to the right. The
                // pixels above and to the left have already looked this way, so a pair of pixels
                // is compared once.
                for (int dy = 0; dy < near_px && y + dy < height; ++dy) {
                    for (int dx = -near_px; dx <= near_px; ++dx) {
                        // Leaves out what lies outside the grid, what was compared before and what
                        // is 5 or more pixels away. An offset of 4 and 2 has square 20 and is
                        // compared; 3 and 4 gives 25 and is not.
                        if (x + dx < 0 || x + dx >= width || (dy == 0 && dx <= 0) ||
                            dx * dx + dy * dy >= near_px * near_px) {
                            continue;
                        }
                        const int b = map.ids[static_cast<std::size_t>(y + dy)][static_cast<std::size_t>(x + dx)];
                        if (b != a && colour_of.count(b) != 0 && colour_of[a] == colour_of[b]) {
                            clashes.insert({std::min(a, b), std::max(a, b)});
                        }
                    }
                }
            }
        }
        for (const auto& [a, b] : clashes) {
            // A negative b is a colour with its sign turned, not a country, and is named as such.
            ADD_FAILURE() << json["country_ids"][std::to_string(a)].string << " and "
                          << (b < 0 ? "colour " + std::to_string(-b) : json["country_ids"][std::to_string(b)].string);
        }
    }
}

// Gives the map whose place_files hold the file, or throws when none does. The reference points
// into the kept manifest, so it outlasts the call.
const test::Json& map_with(const std::string& file)
{
    for (const test::Json& map : manifest()["maps"].array) {
        if (map["place_files"].has(file)) {
            return map;
        }
    }
    throw std::runtime_error("no map has " + file);
}

TEST(Atlas, NamesAreTheCurrentDutchForms)
{
    // current must occur exactly once among the names asked and left out together, and outdated
    // must not occur at all.
    struct Case {
        const char* file;
        const char* current;
        const char* outdated;
    };
    const Case cases[] = {
        {"zarvlan4.dat", "Guinee", "Guinea"},
        {"zarvlan2.dat", "Bolivia", "Bolivië"},
        {"zarvdat4.dat", "Ulaanbaatar", "Ulan Bator"},
        {"zarvdat5.dat", "N'Djamena", "Ndjamena"},
        {"zarvdat3.dat", "Brasilia", "Brasília"},
        {"zarvdat6.dat", "Charkov", "Charkiv"},
        {"zarvdat6.dat", "Kiev", "Kyiv"},
        {"zarvdat4.dat", "Tokio", "Tokyo"},
        {"zarvdat1.dat", "Den Haag", "The Hague"},
        {"zarvdat1.dat", "IJmuiden", "Velsen-Zuid"},
        {"zarvdat5.dat", "Tanger", "Tangier"},
        {"zarvdat6.dat", "Voronezj", "Voronezh"},
        {"zarvdat6.dat", "Frankfurt", "Frankfurt am Main"},
        {"zarvdat6.dat", "Odessa", "Odesa"},
        {"zarvdat2.dat", "León", "León de los Aldama"},
        // A letter that code page 437 lacks becomes its plain letter.
        {"zarvdat6.dat", "Tromso", "Tromsø"},
    };
    for (const Case& c : cases) {
        LoadedMap map(map_with(c.file));
        // A place left out for want of room keeps its Dutch name in the list of those left out.
        std::set<std::string> names = names_in(map, c.file);
        // Adds the names left out to those asked. A name in both would still count once here, so
        // this test does not notice such a double; a later one adds up the two counts.
        names.merge(left_out_of(*map.json, c.file));
        EXPECT_EQ(names.count(c.current), 1U) << c.file << " lacks " << c.current;
        EXPECT_EQ(names.count(c.outdated), 0U) << c.file << " has " << c.outdated;
    }
}

// Every sovereign state of a continent, with its capital as the school atlas names it: both are
// in the map's files or listed as left out there.
struct State {
    // Empty when the map asks cities but no countries; the tests about countries then pass over
    // the row.
    const char* country_file;
    const char* city_file;
    const char* country;
    const char* capital;
};

// One row for each state on each map, so Rusland and Turkije stand here twice, under Europe's
// files and under Asia's. The number of rows with one city file is compared with the manifest's
// list of sovereign states, so a state added there needs a row here.
const State states[] = {
    {"", "zarvdat1.dat", "", "Amsterdam"},
    {"zarvlan5.dat", "zarvdat6.dat", "Albanië", "Tirana"},
    {"zarvlan5.dat", "zarvdat6.dat", "Andorra", "Andorra la Vella"},
    {"zarvlan5.dat", "zarvdat6.dat", "Oostenrijk", "Wenen"},
    {"zarvlan5.dat", "zarvdat6.dat", "Belarus", "Minsk"},
    {"zarvlan5.dat", "zarvdat6.dat", "België", "Brussel"},
    {"zarvlan5.dat", "zarvdat6.dat", "Bosnië en Herzegovina", "Sarajevo"},
    {"zarvlan5.dat", "zarvdat6.dat", "Bulgarije", "Sofia"},
    {"zarvlan5.dat", "zarvdat6.dat", "Kroatië", "Zagreb"},
    {"zarvlan5.dat", "zarvdat6.dat", "Cyprus", "Nicosia"},
    {"zarvlan5.dat", "zarvdat6.dat", "Tsjechië", "Praag"},
    {"zarvlan5.dat", "zarvdat6.dat", "Denemarken", "Kopenhagen"},
    {"zarvlan5.dat", "zarvdat6.dat", "Estland", "Tallinn"},
    {"zarvlan5.dat", "zarvdat6.dat", "Finland", "Helsinki"},
    {"zarvlan5.dat", "zarvdat6.dat", "Frankrijk", "Parijs"},
    {"zarvlan5.dat", "zarvdat6.dat", "Duitsland", "Berlijn"},
    {"zarvlan5.dat", "zarvdat6.dat", "Griekenland", "Athene"},
    {"zarvlan5.dat", "zarvdat6.dat", "Hongarije", "Boedapest"},
    {"zarvlan5.dat", "zarvdat6.dat", "IJsland", "Reykjavik"},
    {"zarvlan5.dat", "zarvdat6.dat", "Ierland", "Dublin"},
    {"zarvlan5.dat", "zarvdat6.dat", "Italië", "Rome"},
    {"zarvlan5.dat", "zarvdat6.dat", "Letland", "Riga"},
    {"zarvlan5.dat", "zarvdat6.dat", "Liechtenstein", "Vaduz"},
    {"zarvlan5.dat", "zarvdat6.dat", "Litouwen", "Vilnius"},
    {"zarvlan5.dat", "zarvdat6.dat", "Luxemburg", "Luxemburg"},
    {"zarvlan5.dat", "zarvdat6.dat", "Malta", "Valletta"},
    {"zarvlan5.dat", "zarvdat6.dat", "Moldavië", "Chisinau"},
    {"zarvlan5.dat", "zarvdat6.dat", "Monaco", "Monaco"},
    {"zarvlan5.dat", "zarvdat6.dat", "Montenegro", "Podgorica"},
    {"zarvlan5.dat", "zarvdat6.dat", "Nederland", "Amsterdam"},
    {"zarvlan5.dat", "zarvdat6.dat", "Noord-Macedonië", "Skopje"},
    {"zarvlan5.dat", "zarvdat6.dat", "Noorwegen", "Oslo"},
    {"zarvlan5.dat", "zarvdat6.dat", "Polen", "Warschau"},
    {"zarvlan5.dat", "zarvdat6.dat", "Portugal", "Lissabon"},
    {"zarvlan5.dat", "zarvdat6.dat", "Roemenië", "Boekarest"},
    {"zarvlan5.dat", "zarvdat6.dat", "Rusland", "Moskou"},
    {"zarvlan5.dat", "zarvdat6.dat", "San Marino", "San Marino"},
    {"zarvlan5.dat", "zarvdat6.dat", "Servië", "Belgrado"},
    {"zarvlan5.dat", "zarvdat6.dat", "Slowakije", "Bratislava"},
    {"zarvlan5.dat", "zarvdat6.dat", "Slovenië", "Ljubljana"},
    {"zarvlan5.dat", "zarvdat6.dat", "Spanje", "Madrid"},
    {"zarvlan5.dat", "zarvdat6.dat", "Zweden", "Stockholm"},
    {"zarvlan5.dat", "zarvdat6.dat", "Zwitserland", "Bern"},
    {"zarvlan5.dat", "zarvdat6.dat", "Turkije", "Ankara"},
    {"zarvlan5.dat", "zarvdat6.dat", "Oekraïne", "Kiev"},
    {"zarvlan5.dat", "zarvdat6.dat", "Verenigd Koninkrijk", "Londen"},
    {"zarvlan5.dat", "zarvdat6.dat", "Vaticaanstad", "Vaticaanstad"},
    {"zarvlan4.dat", "zarvdat5.dat", "Algerije", "Algiers"},
    {"zarvlan4.dat", "zarvdat5.dat", "Angola", "Luanda"},
    {"zarvlan4.dat", "zarvdat5.dat", "Benin", "Porto-Novo"},
    {"zarvlan4.dat", "zarvdat5.dat", "Botswana", "Gaborone"},
    {"zarvlan4.dat", "zarvdat5.dat", "Burkina Faso", "Ouagadougou"},
    {"zarvlan4.dat", "zarvdat5.dat", "Burundi", "Gitega"},
    {"zarvlan4.dat", "zarvdat5.dat", "Kaapverdië", "Praia"},
    {"zarvlan4.dat", "zarvdat5.dat", "Kameroen", "Yaoundé"},
    {"zarvlan4.dat", "zarvdat5.dat", "Centr.-Afrikaanse Rep.", "Bangui"},
    {"zarvlan4.dat", "zarvdat5.dat", "Tsjaad", "N'Djamena"},
    {"zarvlan4.dat", "zarvdat5.dat", "Comoren", "Moroni"},
    {"zarvlan4.dat", "zarvdat5.dat", "Congo-Brazzaville", "Brazzaville"},
    {"zarvlan4.dat", "zarvdat5.dat", "Congo-Kinshasa", "Kinshasa"},
    {"zarvlan4.dat", "zarvdat5.dat", "Ivoorkust", "Yamoussoukro"},
    {"zarvlan4.dat", "zarvdat5.dat", "Djibouti", "Djibouti"},
    {"zarvlan4.dat", "zarvdat5.dat", "Egypte", "Caïro"},
    {"zarvlan4.dat", "zarvdat5.dat", "Equatoriaal-Guinea", "Malabo"},
    {"zarvlan4.dat", "zarvdat5.dat", "Eritrea", "Asmara"},
    {"zarvlan4.dat", "zarvdat5.dat", "Eswatini", "Mbabane"},
    {"zarvlan4.dat", "zarvdat5.dat", "Ethiopië", "Addis Abeba"},
    {"zarvlan4.dat", "zarvdat5.dat", "Gabon", "Libreville"},
    {"zarvlan4.dat", "zarvdat5.dat", "Gambia", "Banjul"},
    {"zarvlan4.dat", "zarvdat5.dat", "Ghana", "Accra"},
    {"zarvlan4.dat", "zarvdat5.dat", "Guinee", "Conakry"},
    {"zarvlan4.dat", "zarvdat5.dat", "Guinee-Bissau", "Bissau"},
    {"zarvlan4.dat", "zarvdat5.dat", "Kenia", "Nairobi"},
    {"zarvlan4.dat", "zarvdat5.dat", "Lesotho", "Maseru"},
    {"zarvlan4.dat", "zarvdat5.dat", "Liberia", "Monrovia"},
    {"zarvlan4.dat", "zarvdat5.dat", "Libië", "Tripoli"},
    {"zarvlan4.dat", "zarvdat5.dat", "Madagaskar", "Antananarivo"},
    {"zarvlan4.dat", "zarvdat5.dat", "Malawi", "Lilongwe"},
    {"zarvlan4.dat", "zarvdat5.dat", "Mali", "Bamako"},
    {"zarvlan4.dat", "zarvdat5.dat", "Mauritanië", "Nouakchott"},
    {"zarvlan4.dat", "zarvdat5.dat", "Mauritius", "Port Louis"},
    {"zarvlan4.dat", "zarvdat5.dat", "Marokko", "Rabat"},
    {"zarvlan4.dat", "zarvdat5.dat", "Mozambique", "Maputo"},
    {"zarvlan4.dat", "zarvdat5.dat", "Namibië", "Windhoek"},
    {"zarvlan4.dat", "zarvdat5.dat", "Niger", "Niamey"},
    {"zarvlan4.dat", "zarvdat5.dat", "Nigeria", "Abuja"},
    {"zarvlan4.dat", "zarvdat5.dat", "Rwanda", "Kigali"},
    {"zarvlan4.dat", "zarvdat5.dat", "Sao Tomé en Principe", "Sao Tomé"},
    {"zarvlan4.dat", "zarvdat5.dat", "Senegal", "Dakar"},
    {"zarvlan4.dat", "zarvdat5.dat", "Seychellen", "Victoria"},
    {"zarvlan4.dat", "zarvdat5.dat", "Sierra Leone", "Freetown"},
    {"zarvlan4.dat", "zarvdat5.dat", "Somalië", "Mogadishu"},
    {"zarvlan4.dat", "zarvdat5.dat", "Zuid-Afrika", "Pretoria"},
    {"zarvlan4.dat", "zarvdat5.dat", "Zuid-Soedan", "Juba"},
    {"zarvlan4.dat", "zarvdat5.dat", "Soedan", "Khartoem"},
    {"zarvlan4.dat", "zarvdat5.dat", "Tanzania", "Dodoma"},
    {"zarvlan4.dat", "zarvdat5.dat", "Togo", "Lomé"},
    {"zarvlan4.dat", "zarvdat5.dat", "Tunesië", "Tunis"},
    {"zarvlan4.dat", "zarvdat5.dat", "Oeganda", "Kampala"},
    {"zarvlan4.dat", "zarvdat5.dat", "Zambia", "Lusaka"},
    {"zarvlan4.dat", "zarvdat5.dat", "Zimbabwe", "Harare"},
    {"zarvlan3.dat", "zarvdat4.dat", "Afghanistan", "Kaboel"},
    {"zarvlan3.dat", "zarvdat4.dat", "Armenië", "Jerevan"},
    {"zarvlan3.dat", "zarvdat4.dat", "Azerbeidzjan", "Bakoe"},
    {"zarvlan3.dat", "zarvdat4.dat", "Bahrein", "Manama"},
    {"zarvlan3.dat", "zarvdat4.dat", "Bangladesh", "Dhaka"},
    {"zarvlan3.dat", "zarvdat4.dat", "Bhutan", "Thimphu"},
    {"zarvlan3.dat", "zarvdat4.dat", "Brunei", "Bandar Seri Begawan"},
    {"zarvlan3.dat", "zarvdat4.dat", "Cambodja", "Phnom Penh"},
    {"zarvlan3.dat", "zarvdat4.dat", "China", "Peking"},
    {"zarvlan3.dat", "zarvdat4.dat", "Georgië", "Tbilisi"},
    {"zarvlan3.dat", "zarvdat4.dat", "India", "New Delhi"},
    {"zarvlan3.dat", "zarvdat4.dat", "Indonesië", "Jakarta"},
    {"zarvlan3.dat", "zarvdat4.dat", "Iran", "Teheran"},
    {"zarvlan3.dat", "zarvdat4.dat", "Irak", "Bagdad"},
    {"zarvlan3.dat", "zarvdat4.dat", "Israël", "Jeruzalem"},
    {"zarvlan3.dat", "zarvdat4.dat", "Japan", "Tokio"},
    {"zarvlan3.dat", "zarvdat4.dat", "Jordanië", "Amman"},
    {"zarvlan3.dat", "zarvdat4.dat", "Kazachstan", "Astana"},
    {"zarvlan3.dat", "zarvdat4.dat", "Koeweit", "Koeweit"},
    {"zarvlan3.dat", "zarvdat4.dat", "Kirgizië", "Bisjkek"},
    {"zarvlan3.dat", "zarvdat4.dat", "Laos", "Vientiane"},
    {"zarvlan3.dat", "zarvdat4.dat", "Libanon", "Beiroet"},
    {"zarvlan3.dat", "zarvdat4.dat", "Maleisië", "Kuala Lumpur"},
    {"zarvlan3.dat", "zarvdat4.dat", "Maldiven", "Malé"},
    {"zarvlan3.dat", "zarvdat4.dat", "Mongolië", "Ulaanbaatar"},
    {"zarvlan3.dat", "zarvdat4.dat", "Myanmar", "Naypyidaw"},
    {"zarvlan3.dat", "zarvdat4.dat", "Nepal", "Kathmandu"},
    {"zarvlan3.dat", "zarvdat4.dat", "Noord-Korea", "Pyongyang"},
    {"zarvlan3.dat", "zarvdat4.dat", "Oman", "Muscat"},
    {"zarvlan3.dat", "zarvdat4.dat", "Pakistan", "Islamabad"},
    {"zarvlan3.dat", "zarvdat4.dat", "Filipijnen", "Manilla"},
    {"zarvlan3.dat", "zarvdat4.dat", "Qatar", "Doha"},
    {"zarvlan3.dat", "zarvdat4.dat", "Saudi-Arabië", "Riyad"},
    {"zarvlan3.dat", "zarvdat4.dat", "Singapore", "Singapore"},
    {"zarvlan3.dat", "zarvdat4.dat", "Zuid-Korea", "Seoel"},
    {"zarvlan3.dat", "zarvdat4.dat", "Sri Lanka", "Colombo"},
    {"zarvlan3.dat", "zarvdat4.dat", "Syrië", "Damascus"},
    {"zarvlan3.dat", "zarvdat4.dat", "Tadzjikistan", "Doesjanbe"},
    {"zarvlan3.dat", "zarvdat4.dat", "Thailand", "Bangkok"},
    {"zarvlan3.dat", "zarvdat4.dat", "Oost-Timor", "Dili"},
    {"zarvlan3.dat", "zarvdat4.dat", "Turkije", "Ankara"},
    {"zarvlan3.dat", "zarvdat4.dat", "Turkmenistan", "Asjchabad"},
    {"zarvlan3.dat", "zarvdat4.dat", "Ver. Arab. Emiraten", "Abu Dhabi"},
    {"zarvlan3.dat", "zarvdat4.dat", "Oezbekistan", "Tasjkent"},
    {"zarvlan3.dat", "zarvdat4.dat", "Vietnam", "Hanoi"},
    {"zarvlan3.dat", "zarvdat4.dat", "Jemen", "Sanaa"},
    {"zarvlan3.dat", "zarvdat4.dat", "Rusland", "Moskou"},
    {"zarvlan1.dat", "zarvdat2.dat", "Canada", "Ottawa"},
    {"zarvlan1.dat", "zarvdat2.dat", "Verenigde Staten", "Washington"},
    {"zarvlan1.dat", "zarvdat2.dat", "Mexico", "Mexico-Stad"},
    {"zarvlan1.dat", "zarvdat2.dat", "Guatemala", "Guatemala-Stad"},
    {"zarvlan1.dat", "zarvdat2.dat", "Belize", "Belmopan"},
    {"zarvlan1.dat", "zarvdat2.dat", "El Salvador", "San Salvador"},
    {"zarvlan1.dat", "zarvdat2.dat", "Honduras", "Tegucigalpa"},
    {"zarvlan1.dat", "zarvdat2.dat", "Nicaragua", "Managua"},
    {"zarvlan1.dat", "zarvdat2.dat", "Costa Rica", "San José"},
    {"zarvlan1.dat", "zarvdat2.dat", "Panama", "Panama-Stad"},
    {"zarvlan1.dat", "zarvdat2.dat", "Cuba", "Havana"},
    {"zarvlan1.dat", "zarvdat2.dat", "Jamaica", "Kingston"},
    {"zarvlan1.dat", "zarvdat2.dat", "Haïti", "Port-au-Prince"},
    {"zarvlan1.dat", "zarvdat2.dat", "Dominicaanse Republiek", "Santo Domingo"},
    {"zarvlan1.dat", "zarvdat2.dat", "Bahama's", "Nassau"},
    {"zarvlan1.dat", "zarvdat2.dat", "Barbados", "Bridgetown"},
    {"zarvlan1.dat", "zarvdat2.dat", "Trinidad en Tobago", "Port of Spain"},
    {"zarvlan1.dat", "zarvdat2.dat", "Antigua en Barbuda", "Saint John's"},
    {"zarvlan1.dat", "zarvdat2.dat", "Dominica", "Roseau"},
    {"zarvlan1.dat", "zarvdat2.dat", "Grenada", "Saint George's"},
    {"zarvlan1.dat", "zarvdat2.dat", "Saint Kitts en Nevis", "Basseterre"},
    {"zarvlan1.dat", "zarvdat2.dat", "Saint Lucia", "Castries"},
    {"zarvlan1.dat", "zarvdat2.dat", "Saint Vincent", "Kingstown"},
    {"zarvlan2.dat", "zarvdat3.dat", "Argentinië", "Buenos Aires"},
    {"zarvlan2.dat", "zarvdat3.dat", "Bolivia", "Sucre"},
    {"zarvlan2.dat", "zarvdat3.dat", "Brazilië", "Brasilia"},
    {"zarvlan2.dat", "zarvdat3.dat", "Chili", "Santiago"},
    {"zarvlan2.dat", "zarvdat3.dat", "Colombia", "Bogota"},
    {"zarvlan2.dat", "zarvdat3.dat", "Ecuador", "Quito"},
    {"zarvlan2.dat", "zarvdat3.dat", "Guyana", "Georgetown"},
    {"zarvlan2.dat", "zarvdat3.dat", "Paraguay", "Asunción"},
    {"zarvlan2.dat", "zarvdat3.dat", "Peru", "Lima"},
    {"zarvlan2.dat", "zarvdat3.dat", "Suriname", "Paramaribo"},
    {"zarvlan2.dat", "zarvdat3.dat", "Uruguay", "Montevideo"},
    {"zarvlan2.dat", "zarvdat3.dat", "Venezuela", "Caracas"},
};

// First checks each row of the table against the files, then compares the number of rows with the
// manifest. The first part finds a name missing from the files, the second a state missing from
// the table.
TEST(Atlas, EveryStateAndItsCapitalAreAskedOrListedAsLeftOut)
{
    std::map<std::string, std::size_t> rows;
    for (const State& state : states) {
        SCOPED_TRACE(state.capital);
        LoadedMap map(map_with(state.city_file));
        // Adds up two counts, so 1 means the name is in exactly one of the two lists: 0 is a name
        // that was lost, 2 one that is both asked and left out.
        const auto in = [&](const std::string& file, const std::string& name) {
            return names_in(map, file).count(name) + left_out_of(*map.json, file).count(name);
        };
        EXPECT_EQ(in(state.city_file, state.capital), 1U);
        if (state.country_file[0] != '\0') {
            EXPECT_EQ(in(state.country_file, state.country), 1U) << state.country;
        }
        ++rows[state.city_file];
    }
    // The table knows every state that the atlas counts as sovereign on each map.
    for (const test::Json& map : manifest()["maps"].array) {
        for (const auto& [file, places] : map["place_files"].object) {
            // True when the name begins with zarvdat: rfind from position 0 can match at the start
            // only.
            if (file.rfind("zarvdat", 0) == 0) {
                // A city file without rows in the table counts as 0, because the map adds the
                // missing entry with that value.
                EXPECT_EQ(rows[file], map["sovereign"].array.size()) << file;
            }
        }
    }
}

// The sovereign states that a country file may leave out: every pixel of each lies closer than the
// marker spacing to every pixel of a neighbour that the file keeps, so that no two markers fit.
struct Crowded {
    const char* file;
    const char* state;
    const char* neighbour;
};

// Each entry is tested from both sides: the state must be absent from the file now, and the
// distances must show that it has no room. An entry that is no longer needed fails.
const Crowded crowded[] = {
    {"zarvlan3.dat", "Bahrein", "Qatar"},
    {"zarvlan1.dat", "Saint Kitts en Nevis", "Antigua en Barbuda"},
    {"zarvlan1.dat", "Saint Lucia", "Saint Vincent"},
};

// The code of a country of a file's places or of those it leaves out, by its Dutch name.
std::string code_named(const test::Json& map, const std::string& file, const std::string& name)
{
    // The places that are asked come first and those left out second, so a name that stands in
    // both lists gives the code of the one asked.
    for (const char* list : {"place_files", "left_out"}) {
        for (const test::Json& entry : map[list][file].array) {
            if (entry["name"].string == name) {
                return entry["id"].string;
            }
        }
    }
    throw std::runtime_error(file + " knows no " + name);
}

// The map pixels of a country, by the manifest's grid.
std::vector<std::pair<int, int>> pixels_of(const LoadedMap& map, const std::string& code)
{
    // A code that the map does not have gives 0, which is also the sea's number. The check on id
    // below then leaves the result empty instead of gathering the sea.
    const int id = grid_id(*map.json, code);
    std::vector<std::pair<int, int>> pixels;
    for (std::size_t y = 0; y < map.ids.size(); ++y) {
        for (std::size_t x = 0; x < map.ids[y].size(); ++x) {
            if (id != 0 && map.ids[y][x] == id) {
                // Counted from the corner of the grid, not of the screen. That does for distances
                // between two countries of one map, but these are not coordinates for pixel() or
                // id_at().
                pixels.push_back({static_cast<int>(x), static_cast<int>(y)});
            }
        }
    }
    return pixels;
}

// A state outside the list of crowded ones must be in its country file. For a state on the list,
// the test goes through all pairs of pixels to show that no two markers, one on each country,
// could stand the spacing apart.
TEST(Atlas, EveryStateIsInItsCountryFileUnlessANeighbourLeavesItNoRoom)
{
    const double spacing = manifest()["marker_spacing_px"].number;
    for (const State& state : states) {
        if (state.country_file[0] == '\0') {
            continue;
        }
        SCOPED_TRACE(state.country);
        LoadedMap map(map_with(state.country_file));
        const std::set<std::string> names = names_in(map, state.country_file);
        // The fields are character pointers, so one side of each comparison is made a string;
        // without that, addresses would be compared and not the text.
        const auto out = std::find_if(std::begin(crowded), std::end(crowded), [&](const Crowded& c) {
            return c.file == std::string(state.country_file) && c.state == std::string(state.country);
        });
        if (out == std::end(crowded)) {
            EXPECT_EQ(names.count(state.country), 1U) << state.country_file << " lacks it";
            continue;
        }
        EXPECT_EQ(names.count(state.country), 0U) << "it fits now: take it off the list of crowded states";
        ASSERT_EQ(names.count(out->neighbour), 1U) << out->neighbour;
        // Takes the largest distance, not the smallest: if even the two pixels farthest apart are
        // nearer than the spacing, every other pair is too.
        double farthest = 0.0;
        for (const auto& [ax, ay] : pixels_of(map, code_named(*map.json, out->file, out->state))) {
            for (const auto& [bx, by] : pixels_of(map, code_named(*map.json, out->file, out->neighbour))) {
                farthest = std::max(farthest, std::hypot(ax - bx, ay - by));
            }
        }
        // With no pixels for one of the two, farthest would still be 0 and the check below would
        // pass without having shown anything.
        EXPECT_GT(farthest, 0.0);
        EXPECT_LT(farthest, spacing) << "a marker on each of it and " << out->neighbour << " would fit";
    }
}

// The places a Dutch school atlas names first: each is asked, or left out only for the neighbour
// that the atlas ranks above it (a state's capital, or another such place).
TEST(Atlas, TheFamousPlacesAreAskedUnlessACapitalOrAnotherFamousPlaceLeavesThemNoRoom)
{
    struct Famous {
        const char* file;
        const char* name;
        const char* yields_to; // nullptr: asked
    };
    // A famous place left out names the neighbour that took its room. That neighbour must itself
    // be asked, and the reason in the manifest must name it.
    const Famous famous[] = {
        {"zarvdat4.dat", "Jeruzalem", nullptr},
        {"zarvdat4.dat", "Mekka", nullptr},
        {"zarvdat4.dat", "Hongkong", nullptr},
        {"zarvdat4.dat", "Damascus", nullptr},
        {"zarvdat5.dat", "Port Said", nullptr},
        {"zarvdat5.dat", "Zanzibar", nullptr},
        {"zarvdat5.dat", "Casablanca", nullptr},
        // The teacher's choice: Pretoria, the capital, keeps the one marker the two share.
        {"zarvdat5.dat", "Johannesburg", "Pretoria"},
        {"zarvdat5.dat", "Tanger", "Rabat"},
        {"zarvdat5.dat", "Brazzaville", "Kinshasa"},
        // Europe to the Urals: the Randstad and Belgium's two cities share their capitals' markers.
        {"zarvdat6.dat", "Rotterdam", "Amsterdam"},
        {"zarvdat6.dat", "Antwerpen", "Brussel"},
    };
    for (const Famous& place : famous) {
        SCOPED_TRACE(place.name);
        LoadedMap map(map_with(place.file));
        if (place.yields_to == nullptr) {
            EXPECT_EQ(names_in(map, place.file).count(place.name), 1U);
            continue;
        }
        // The place gave way to this neighbour, so the neighbour has to be there; otherwise both
        // would be missing from the quiz.
        EXPECT_EQ(names_in(map, place.file).count(place.yields_to), 1U) << place.yields_to;
        std::string reason;
        for (const test::Json& entry : (*map.json)["left_out"][place.file].array) {
            // Keeps the reason it has unless the entry is the one sought, so reason stays empty
            // when the place is not in the list, and the check below then fails.
            reason = entry["name"].string == place.name ? entry["reason"].string : reason;
        }
        // The blank before and the comma after tie the match to the whole name, so that a longer
        // name beginning or ending with it does not pass.
        EXPECT_NE(reason.find(std::string(" from ") + place.yields_to + ","), std::string::npos) << reason;
    }
    // A lesser neighbour yields to them: no city of a file leaves out a famous place but a capital or
    // another famous place.
    for (const test::Json& json : manifest()["maps"].array) {
        for (const auto& [file, entries] : json["left_out"].object) {
            for (const test::Json& entry : entries.array) {
                // The text looked for is 9 characters long, and the neighbour's name begins right
                // after it and runs to the next comma. From "3 px from Rome, ..." this takes
                // "Rome". A reason of another form names no neighbour and is passed over.
                const auto from = entry["reason"].string.find(" px from ");
                if (!entry.has("famous") || from == std::string::npos) {
                    continue;
                }
                const std::string rest = entry["reason"].string.substr(from + 9);
                const std::string neighbour = rest.substr(0, rest.find(','));
                bool ranked_above = false;
                for (const test::Json& other : json["place_files"][file].array) {
                    // One match in the file is enough. The neighbour has to be a kept place, so
                    // one that was itself left out does not count.
                    ranked_above |= other["name"].string == neighbour &&
                                    (other["kind"].string == "capital" || other.has("famous"));
                }
                EXPECT_TRUE(ranked_above) << file << ": " << entry["name"].string << " yields to " << neighbour;
            }
        }
    }
}

// Every country of a map's country file has a city in its city file, but those listed here.
TEST(Atlas, EveryCountryHasACityButTheSmallestAndTheMostCrowded)
{
    // A row excuses one country on one map. why is for the reader; the test does not use it.
    struct Without {
        const char* region;
        const char* code;
        const char* why;
    };
    const Without without[] = {
        {"Europa", "VA", "inside Rome"},
        {"Azië", "LB", "Beiroet and every other city of it lie within 3.5 px of Damascus"},
        {"Azië", "BH", "Manama lies 4 px from Doha; it is not asked either"},
        {"Azië", "PS", "Ramallah lies 3 px from Jeruzalem; it is not asked either"},
        {"Noord-Amerika", "LC", "under 500,000 people; not asked either"},
        {"Noord-Amerika", "KN", "under 500,000 people; not asked either"},
        {"Noord-Amerika", "AW", "asked on Zuid-Amerika, with Oranjestad"},
        {"Noord-Amerika", "BQ", "asked on Zuid-Amerika, with Kralendijk"},
        {"Zuid-Amerika", "CW", "asked on Noord-Amerika, with Willemstad"},
    };
    for (const test::Json& json : manifest()["maps"].array) {
        // countries holds the codes from the country file, with_city the codes of the countries
        // that the city file's places lie in.
        std::set<std::string> countries;
        std::set<std::string> with_city;
        for (const auto& [file, places] : json["place_files"].object) {
            // A file whose name begins with zarvlan adds to the countries, any other to those with
            // a city. A place without a country entry counts by its own id.
            for (const test::Json& place : places.array) {
                (file.rfind("zarvlan", 0) == 0 ? countries : with_city)
                    .insert(place.has("country") ? place["country"].string : place["id"].string);
            }
            if (file.rfind("zarvlan", 0) == 0) {
                // A country without room for its own marker still has to have a city, so the ones
                // left out are added too.
                for (const test::Json& entry : json["left_out"][file].array) {
                    countries.insert(entry["id"].string);
                }
            }
        }
        for (const std::string& code : countries) {
            const bool excused = std::any_of(std::begin(without), std::end(without), [&](const Without& w) {
                return json["region"].string == w.region && code == w.code;
            });
            // Passes when exactly one of the two holds. A country without a city must be on the
            // list, and one on the list that has a city after all fails as well, so the list
            // cannot go stale.
            EXPECT_NE(with_city.count(code) != 0, excused) << json["region"].string << ": " << code;
        }
    }
}

// ---------------------------------------------------------------- where a place lies on a map

// The number after "+name=" in a projection string.
double proj_parameter(const std::string& projection, const std::string& name)
{
    // The plus sign and the equals sign belong to the search, so lat_0 does not match inside
    // another name. The value begins after the name and these two characters, hence the 2 below,
    // and stod stops at the first character that is not part of the number.
    const auto at = projection.find("+" + name + "=");
    if (at == std::string::npos) {
        throw std::runtime_error("no " + name + " in " + projection);
    }
    return std::stod(projection.substr(at + name.size() + 2));
}

constexpr double pi = 3.14159265358979323846;
constexpr double degree = pi / 180.0;

// Lambert azimuthal equal-area on the WGS84 (GRS80) ellipsoid, in metres.
std::pair<double, double> lambert_azimuthal(double lat0, double lon0, double lat, double lon)
{
    // a is the ellipsoid's equatorial radius in metres and e2 the square of its eccentricity.
    constexpr double a = 6378137.0;
    constexpr double e2 = 0.00669438002290;
    const double e = std::sqrt(e2);
    // Depends on the area between the equator and a latitude. Divided by its value at the pole it
    // gives the sine of the latitude on a sphere with the same area as the ellipsoid; beta1 and
    // beta are such latitudes, and rq is the radius of that sphere.
    const auto q = [&](double phi) {
        const double s = std::sin(phi);
        return (1 - e2) * (s / (1 - e2 * s * s) - std::log((1 - e * s) / (1 + e * s)) / (2 * e));
    };
    const double qp = q(pi / 2);
    const double rq = a * std::sqrt(qp / 2);
    const double beta1 = std::asin(q(lat0 * degree) / qp);
    const double beta = std::asin(q(lat * degree) / qp);
    const double s1 = std::sin(lat0 * degree);
    // Corrects the scale so that it is true at the centre of the projection both east to west and
    // north to south. Without it the map would be slightly stretched one way and squeezed the
    // other.
    const double d = a * (std::cos(lat0 * degree) / std::sqrt(1 - e2 * s1 * s1)) / (rq * std::cos(beta1));
    const double dl = (lon - lon0) * degree;
    // At the centre itself beta equals beta1 and dl is 0, so the sum is 1 + 1 and b equals rq;
    // both results are then 0. The sum falls to 0 at the point opposite the centre on the globe,
    // which has no place on this projection.
    const double b =
        rq * std::sqrt(2 / (1 + std::sin(beta1) * std::sin(beta) + std::cos(beta1) * std::cos(beta) * std::cos(dl)));
    return {b * d * std::cos(beta) * std::sin(dl),
            (b / d) * (std::cos(beta1) * std::sin(beta) - std::sin(beta1) * std::cos(beta) * std::cos(dl))};
}

// The Dutch national grid (RD), by its published polynomial approximation (about a metre).
std::pair<double, double> dutch_grid(double lat, double lon)
{
    // Differences from the grid's central point, in units of 10,000 seconds of arc: one degree is
    // 3,600 seconds, hence 0.36. At that point both are 0 and the result is just the two
    // constants, 155000 and 463000.
    const double p = 0.36 * (lat - 52.15517440);
    const double l = 0.36 * (lon - 5.38720621);
    const double x = 155000 + 190094.945 * l - 11832.228 * p * l - 114.221 * p * p * l - 32.391 * l * l * l -
                     0.705 * p - 2.340 * p * p * p * l - 0.608 * p * l * l * l - 0.008 * l * l +
                     0.148 * p * p * l * l * l;
    const double y = 463000 + 309056.544 * p + 3638.893 * l * l + 73.077 * p * p - 157.984 * p * l * l +
                     59.788 * p * p * p + 0.433 * l - 6.439 * p * p * l * l - 0.032 * p * l + 0.092 * l * l * l * l -
                     0.054 * p * l * l * l * l;
    return {x, y};
}

// The screen pixel (continuous) of a latitude and longitude on a map, by the manifest's projection
// and pixel transform.
std::pair<double, double> pixel_of(const test::Json& map, double lat, double lon)
{
    // Works in two steps: first to metres in the map's projection, then to pixels by the map's
    // extent and scale. The metres must be in the same frame as extent_m, which is why two
    // projections are treated apart.
    const std::string& projection = map["projection"].string;
    std::pair<double, double> metres;
    if (projection == "EPSG:28992") {
        metres = dutch_grid(lat, lon);
    } else if (projection == "EPSG:3035") {
        metres = lambert_azimuthal(52, 10, lat, lon);
        // EPSG:3035 adds these offsets to keep its coordinates positive, so its centre, 52 N 10 E,
        // lies at 4321000, 3210000.
        metres.first += 4321000;
        metres.second += 3210000;
    } else {
        metres = lambert_azimuthal(proj_parameter(projection, "lat_0"), proj_parameter(projection, "lon_0"), lat, lon);
    }
    // With 5000 metres to a pixel, a point 50000 metres east of the west edge lies 10 pixels right
    // of the area's left side. Downwards it is north minus the point, because rows grow to the
    // south. The result may lie outside the area; callers that need a pixel take the floor.
    const double per_px = map["pixel_transform"]["metres_per_px"].number;
    return {map["map_area_px"]["left"].number + (metres.first - map["extent_m"]["west"].number) / per_px,
            map["map_area_px"]["top"].number + (map["extent_m"]["north"].number - metres.second) / per_px};
}

// A view, not a string: a temporary string argument would make GCC 14 warn
// that the reference returned may dangle, though it refers to the manifest.
const test::Json& map_named(std::string_view region)
{
    for (const test::Json& map : manifest()["maps"].array) {
        if (map["region"].string == region) {
            return map;
        }
    }
    throw std::runtime_error("no map of " + std::string(region));
}

// The palette index of water. Sea, lakes and rivers are all drawn in it, so the colour alone does
// not tell them apart; the id grid does, since a river pixel keeps its country's number.
constexpr uint8_t sea = 1;

// Tests the helper rather than the data: the tests further down trust pixel_of to find real
// places, so it must agree with the positions recorded in the manifest to within 0.3 pixel.
TEST(Atlas, TheTestsProjectionPutsEveryCityOnItsPixel)
{
    for (const test::Json& map : manifest()["maps"].array) {
        for (const auto& [file, places] : map["place_files"].object) {
            for (const test::Json& place : places.array) {
                if (place["source"].string != "GeoNames") {
                    continue;
                }
                const auto [x, y] = pixel_of(map, place["lat"].number, place["lon"].number);
                EXPECT_LT(std::hypot(x - place["projected_px"][0].number, y - place["projected_px"][1].number), 0.3)
                    << file << ": " << place["name"].string;
            }
        }
    }
}

// The centres a city's marker may take: its own pixel, or a pixel of its country's land (or of the
// 3 x 3 spot a place on the sea gets) at most the largest shift from it each way, with the place
// inside the 7 x 7 marker.
std::vector<std::pair<int, int>> marker_centres(const LoadedMap& map, const test::Json& place)
{
    // An entry may have no recorded position, and then it is worked out from its latitude and
    // longitude.
    const double x = place.has("projected_px") ? place["projected_px"][0].number
                                               : pixel_of(*map.json, place["lat"].number, place["lon"].number).first;
    const double y = place.has("projected_px") ? place["projected_px"][1].number
                                               : pixel_of(*map.json, place["lat"].number, place["lon"].number).second;
    const int own_x = static_cast<int>(std::floor(x));
    const int own_y = static_cast<int>(std::floor(y));
    // The largest shift comes from the header of quiz facts, so this search follows when the
    // number changes there.
    const int shift = facts::largest_shift_px;
    const int id = grid_id(*map.json, place["country"].string);
    // The place's own pixel has no country, so it lies in the sea and may use the pixels right
    // around it.
    const bool spot = map.id_at(own_x, own_y) == 0;
    std::vector<std::pair<int, int>> centres;
    for (int cy = own_y - shift; cy <= own_y + shift; ++cy) {
        for (int cx = own_x - shift; cx <= own_x + shift; ++cx) {
            // A marker centred on cx covers the pixels cx - 3 to cx + 3, so its right edge is at
            // cx + 4. A place at 100.9 is inside for cx = 97, which reaches to 101, but not for cx
            // = 104, which begins there.
            const bool inside = cx - 3 <= x && x < cx + 4 && cy - 3 <= y && y < cy + 4;
            const bool on_spot = spot && std::abs(cx - own_x) <= 1 && std::abs(cy - own_y) <= 1;
            // The own pixel is allowed whatever lies below it, so the list has at least one
            // centre.
            if (inside && ((cx == own_x && cy == own_y) || on_spot || map.id_at(cx, cy) == id)) {
                centres.push_back({cx, cy});
            }
        }
    }
    return centres;
}

// Whether markers at centres of each of the places can all stand the spacing apart, the others of
// the file left aside.
bool markers_fit_apart(const LoadedMap& map, const std::vector<const test::Json*>& places, double spacing)
{
    // One list of possible centres for each place, in the order of places.
    std::vector<std::vector<std::pair<int, int>>> options;
    for (const test::Json* place : places) {
        options.push_back(marker_centres(map, *place));
    }
    std::vector<std::pair<int, int>> taken;
    // Tries the centres of place k against those already taken and goes on to place k + 1 when one
    // fits. It is a std::function because the lambda has to call itself by name.
    const std::function<bool(std::size_t)> search = [&](std::size_t k) {
        if (k == options.size()) {
            return true;
        }
        for (const std::pair<int, int>& p : options[k]) {
            if (std::all_of(taken.begin(), taken.end(), [&](const std::pair<int, int>& t) {
                    return std::hypot(p.first - t.first, p.second - t.second) >= spacing;
                })) {
                taken.push_back(p);
                if (search(k + 1)) {
                    return true;
                }
                // No choice for the later places worked with this centre, so it is taken back
                // before the next one is tried.
                taken.pop_back();
            }
        }
        return false;
    };
    // With no places at all the answer is true; with a single one it is true as well, since its
    // own pixel is a possible centre.
    return search(0);
}

// A country asked in a country quiz has its capital in the city quiz, but where the capital and the
// places the file keeps around it lie so close that no shifts set their markers the spacing apart.
TEST(Atlas, EveryAskedCountryHasItsCapitalAskedButWhereNoShiftSetsItApart)
{
    struct Yields {
        const char* city_file;
        const char* capital;
        std::vector<const char*> neighbours; // the first the one its reason names
    };
    // Each row is held to account below: the capital must be absent, and it must fit as soon as
    // the last neighbour is taken away.
    const Yields yields[] = {
        {"zarvdat6.dat", "Vaticaanstad", {"Rome"}},        {"zarvdat5.dat", "Brazzaville", {"Kinshasa"}},
        {"zarvdat5.dat", "Porto-Novo", {"Lomé", "Lagos"}}, {"zarvdat4.dat", "Beiroet", {"Damascus"}},
        {"zarvdat4.dat", "Amman", {"Jeruzalem"}},
    };
    const double spacing = manifest()["marker_spacing_px"].number;
    for (const State& state : states) {
        if (state.country_file[0] == '\0') {
            continue;
        }
        SCOPED_TRACE(state.capital);
        LoadedMap map(map_with(state.city_file));
        // Nothing is demanded for a country that is not itself asked. The map was found by its
        // city file, and the country file is taken from the same map.
        if (names_in(map, state.country_file).count(state.country) == 0) {
            continue;
        }
        const auto excuse = std::find_if(std::begin(yields), std::end(yields), [&](const Yields& y) {
            return y.city_file == std::string(state.city_file) && y.capital == std::string(state.capital);
        });
        if (excuse == std::end(yields)) {
            EXPECT_EQ(names_in(map, state.city_file).count(state.capital), 1U) << state.country << " is asked";
            continue;
        }
        EXPECT_EQ(names_in(map, state.city_file).count(state.capital), 0U) << "it is asked now: take it off the list";
        // The capital goes first and its neighbours follow in the order of the table, so that
        // pop_back below takes away the last neighbour.
        std::vector<const test::Json*> places;
        for (const test::Json& entry : (*map.json)["left_out"][state.city_file].array) {
            if (entry["name"].string == state.capital) {
                places.push_back(&entry);
            }
        }
        // The capital must be listed as left out exactly once, since places[0] is read next.
        ASSERT_EQ(places.size(), 1U);
        const std::string reason = (*places[0])["reason"].string;
        for (const char* name : excuse->neighbours) {
            for (const test::Json& place : (*map.json)["place_files"][state.city_file].array) {
                if (place["name"].string == name) {
                    places.push_back(&place);
                }
            }
        }
        // A neighbour that the city file does not hold would be missing here, and the search would
        // then answer an easier question.
        ASSERT_EQ(places.size(), 1 + excuse->neighbours.size());
        EXPECT_FALSE(markers_fit_apart(map, places, spacing)) << "shifts set it apart from its neighbours";
        // Without the last neighbour, it would fit: the table names no more of them than it must.
        places.pop_back();
        // With one neighbour in the table, just the capital is left and this holds by itself. For
        // Porto-Novo it says something: with Lomé alone there is room, so it is Lagos as well that
        // takes it.
        EXPECT_TRUE(markers_fit_apart(map, places, spacing));
        EXPECT_NE(reason.find(std::string(" from ") + excuse->neighbours[0] + ","), std::string::npos) << reason;
    }
}

// True when some pixel within one pixel of the point is water.
bool water_near(const LoadedMap& map, double lat, double lon)
{
    // Looks at the 3 by 3 pixels around the point, because a river one pixel wide can easily fall
    // beside the exact spot.
    const auto [x, y] = pixel_of(*map.json, lat, lon);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (map.pixel(static_cast<int>(std::floor(x)) + dx, static_cast<int>(std::floor(y)) + dy) == sea) {
                return true;
            }
        }
    }
    return false;
}

// Takes the one pixel that holds the point. Whatever is not water counts as land, and so do black
// borders and dots.
bool land_at(const LoadedMap& map, double lat, double lon)
{
    const auto [x, y] = pixel_of(*map.json, lat, lon);
    return map.pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))) != sea;
}

// True when the straight line between two points crosses a pixel that is not water.
bool line_meets_land(const LoadedMap& map, std::pair<double, double> from, std::pair<double, double> to)
{
    const auto [x0, y0] = pixel_of(*map.json, from.first, from.second);
    const auto [x1, y1] = pixel_of(*map.json, to.first, to.second);
    // Four samples to each pixel of length, so that a thin dam is not stepped over. The added 1
    // keeps steps above 0 when both points are the same, as t divides by it; a line of 10 pixels
    // takes 41 steps.
    const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 4) + 1;
    for (int k = 0; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        const int x = static_cast<int>(std::floor(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::floor(y0 + (y1 - y0) * t));
        if (map.pixel(x, y) != sea) {
            return true;
        }
    }
    return false;
}

// A dam shows in two ways: the waters on either side are water, and the straight line between them
// meets something that is not. Two points on the dams themselves are then looked up directly.
TEST(Atlas, TheDamsPartTheWaddenzeeTheIJsselmeerAndTheMarkermeer)
{
    LoadedMap map(map_named("Nederland"));
    const std::pair<double, double> waddenzee{53.10, 5.15};
    const std::pair<double, double> ijsselmeer{52.85, 5.30};
    const std::pair<double, double> markermeer{52.52, 5.20};
    for (const auto& [lat, lon] : {waddenzee, ijsselmeer, markermeer}) {
        EXPECT_FALSE(land_at(map, lat, lon)) << lat << " " << lon;
    }
    EXPECT_TRUE(line_meets_land(map, waddenzee, ijsselmeer));
    EXPECT_TRUE(line_meets_land(map, ijsselmeer, markermeer));
    // On the Afsluitdijk and the Houtribdijk.
    EXPECT_TRUE(land_at(map, 53.013, 5.19));
    EXPECT_TRUE(land_at(map, 52.61, 5.37));
}

// Looks up real waters by latitude and longitude, which tests the drawing without asking the
// manifest for anything but its projection.
TEST(Atlas, RiversAndLakesAreWater)
{
    struct Point {
        const char* region;
        const char* what;
        double lat, lon;
    };
    const Point points[] = {
        {"Nederland", "Nieuwe Waterweg", 51.955, 4.18},
        {"Nederland", "Nieuwe Maas at Rotterdam", 51.905, 4.47},
        {"Nederland", "Merwede at Dordrecht", 51.82, 4.70},
        {"Nederland", "Waal at Nijmegen", 51.853, 5.86},
        {"Nederland", "Lek at Schoonhoven", 51.945, 4.85},
        {"Nederland", "Nederrijn at Arnhem", 51.975, 5.90},
        {"Nederland", "Rijn at Lobith", 51.86, 6.12},
        {"Nederland", "Maas at Venlo", 51.37, 6.17},
        {"Nederland", "Maas at Maastricht", 50.85, 5.69},
        {"Nederland", "Bergsche Maas", 51.72, 5.05},
        {"Nederland", "Hollands Diep", 51.69, 4.55},
        {"Nederland", "Haringvliet", 51.78, 4.20},
        {"Nederland", "IJssel at Deventer", 52.255, 6.15},
        {"Nederland", "IJssel at Zutphen", 52.14, 6.19},
        {"Nederland", "Noordzeekanaal", 52.43, 4.70},
        {"Nederland", "IJ at Amsterdam", 52.38, 4.90},
        {"Nederland", "Lauwersmeer", 53.37, 6.20},
        {"Nederland", "Oosterschelde", 51.60, 3.95},
        {"Nederland", "Westerschelde", 51.40, 3.70},
        {"Nederland", "Veluwemeer", 52.40, 5.70},
        {"Nederland", "Drontermeer", 52.51, 5.855},
        {"Nederland", "Wolderwijd", 52.36, 5.58},
        {"Nederland", "Gooimeer", 52.325, 5.20},
        {"Europa", "Donau at Boedapest", 47.50, 19.05},
        {"Europa", "Rijn at Keulen", 50.94, 6.97},
        {"Europa", "Wolga at Jaroslavl", 57.63, 39.90},
        {"Europa", "Ladogameer", 60.80, 31.50},
        {"Afrika", "Nijl at Caïro", 30.05, 31.23},
        {"Afrika", "Kongo at Kisangani", 0.52, 25.19},
        {"Afrika", "Niger at the Benin border", 11.9, 3.4},
        {"Afrika", "Zambezi", -15.6, 30.4},
        {"Afrika", "Victoriameer", -1.0, 33.0},
        {"Afrika", "Tanganyikameer", -6.0, 29.6},
        {"Afrika", "Voltameer", 7.5, -0.15},
        {"Afrika", "Nassermeer", 22.8, 32.1},
        {"Azië", "Jangtsekiang at Wuhan", 30.58, 114.28},
        {"Azië", "Ganges", 25.3, 83.0},
        {"Azië", "Mekong at Vientiane", 17.96, 102.6},
        {"Azië", "Baikalmeer", 53.5, 108.2},
        {"Azië", "Aralmeer (noord)", 46.4, 60.9},
        {"Noord-Amerika", "Mississippi at Saint Louis", 38.63, -90.18},
        {"Noord-Amerika", "Bovenmeer", 47.7, -87.5},
        {"Noord-Amerika", "Michiganmeer", 43.5, -87.0},
        {"Zuid-Amerika", "Amazone at Manaus", -3.14, -59.9},
        {"Zuid-Amerika", "Paraná", -27.5, -58.8},
        {"Zuid-Amerika", "Titicacameer", -15.8, -69.4},
    };
    // Loads the map afresh for each point, so the points share no state and their order does not
    // matter.
    for (const Point& point : points) {
        LoadedMap map(map_named(point.region));
        EXPECT_TRUE(water_near(map, point.lat, point.lon)) << point.region << ": " << point.what;
    }
    // The Aral Sea as it is now: its dried eastern basin is land.
    LoadedMap asia(map_named("Azië"));
    // land_at and not water_near: the exact pixel must be dry, while water may still lie close by.
    EXPECT_TRUE(land_at(asia, 45.0, 60.5));
    EXPECT_TRUE(land_at(asia, 44.6, 59.8));
}

// On the continents the rivers leave every country readable: at most a tenth of its pixels is river
// (lakes are not land, so not in a country's pixels); yet the Lena runs past Jakoetsk to its delta,
// the Amoer to its mouth, and the ship canals join their seas.
TEST(Atlas, RiversTakeAtMostATenthOfACountryAndTheNamedOnesAndTheCanalsAreDrawn)
{
    for (const char* region : {"Europa", "Afrika", "Azië", "Noord-Amerika", "Zuid-Amerika"}) {
        LoadedMap map(map_named(region));
        // For each country number the pixels drawn as water and all its pixels. Pixels with number
        // 0 are sea or lake and are not counted.
        std::map<int, std::pair<int, int>> river_and_all;
        for (int y = map.area.top; y <= map.area.bottom; ++y) {
            for (int x = map.area.left; x <= map.area.right; ++x) {
                if (const int id = map.id_at(x, y); id != 0) {
                    river_and_all[id].first += map.pixel(x, y) == sea ? 1 : 0;
                    river_and_all[id].second += 1;
                }
            }
        }
        for (const auto& [id, counts] : river_and_all) {
            // Multiplied out, so that no fraction is rounded away: 7 river pixels of 70 pass, 8 of
            // 79 do not.
            EXPECT_LE(counts.first * 10, counts.second)
                << region << ": " << (*map.json)["country_ids"][std::to_string(id)].string << " has " << counts.first
                << " river pixels of " << counts.second;
        }
    }
    struct Point {
        const char* region;
        const char* what;
        double lat, lon;
    };
    // The two canals are looked for on both maps that show them, since each map has a picture of
    // its own.
    const Point points[] = {
        {"Azië", "Lena at Jakoetsk", 62.03, 129.73},
        {"Azië", "Lena at Zjigansk", 66.77, 123.37},
        {"Azië", "Amoer at Chabarovsk", 48.48, 135.08},
        {"Azië", "Amoer at Komsomolsk", 50.55, 137.0},
        {"Afrika", "Suezkanaal at Ismailia", 30.59, 32.30},
        {"Azië", "Suezkanaal at Ismailia", 30.59, 32.30},
        {"Noord-Amerika", "Panamakanaal at Gamboa", 9.12, -79.69},
        {"Zuid-Amerika", "Panamakanaal at Gamboa", 9.12, -79.69},
    };
    for (const Point& point : points) {
        LoadedMap map(map_named(point.region));
        EXPECT_TRUE(water_near(map, point.lat, point.lon)) << point.region << ": " << point.what;
    }
}

// A river trimmed for the share of its countries loses its upper course, never a middle reach: where it
// is drawn above and below a place, it is drawn at the place too, so that no piece of it floats.
TEST(Atlas, ATrimmedRiverKeepsItsMiddleReaches)
{
    struct Reach {
        const char* region;
        const char* river;
        // In the order of the current: above lies upstream and below nearer the mouth.
        std::pair<double, double> above, at, below; // latitude, longitude
    };
    const Reach reaches[] = {
        {"Azië", "Gele Rivier at Baotou", {40.75, 107.4}, {40.6, 110.0}, {39.38, 111.15}},
        {"Zuid-Amerika", "Magdalena at Magangué", {7.07, -73.85}, {9.24, -74.75}, {10.3, -74.9}},
    };
    for (const Reach& reach : reaches) {
        LoadedMap map(map_named(reach.region));
        // All three points must show water. The middle one is the real test; the others make sure
        // that the river is drawn on both sides of it.
        for (const auto& [lat, lon] : {reach.above, reach.at, reach.below}) {
            EXPECT_TRUE(water_near(map, lat, lon)) << reach.region << ": " << reach.river << ", at " << lat << "N";
        }
    }
}

// Europe to the Urals: the frame holds the Oeral and the Kaspische Zee, the Zwarte Zee reaches the
// Zee van Marmara and the Egeïsche Zee through the Bosporus and the Dardanellen, Spitsbergen is
// Norway's, and the Russian cities on the Volga and at the Urals are asked.
TEST(Atlas, EuropeReachesTheUralsWithItsStraitsOpen)
{
    LoadedMap map(map_named("Europa"));
    // Asks for a margin of 2 pixels from the frame, which also leaves room for the 3 by 3 look of
    // water_near around the point.
    const auto inside = [&](double lat, double lon) {
        const auto [x, y] = pixel_of(*map.json, lat, lon);
        return x >= map.area.left + 2 && x <= map.area.right - 2 && y >= map.area.top + 2 && y <= map.area.bottom - 2;
    };
    EXPECT_TRUE(inside(60.0, 59.5)) << "Oeral";
    for (const auto& [lat, lon] : {std::pair{46.5, 49.5}, {42.0, 50.5}, {39.0, 51.5}, {37.5, 51.0}}) {
        EXPECT_TRUE(inside(lat, lon) && water_near(map, lat, lon)) << "Kaspische Zee at " << lat << " " << lon;
    }
    EXPECT_TRUE(water_near(map, 41.12, 29.07)) << "Bosporus";
    EXPECT_TRUE(water_near(map, 40.2, 26.45)) << "Dardanellen";

    // The sea pixels reached from the Zwarte Zee, 4-connected.
    const auto pixel_at_point = [&](double lat, double lon) {
        const auto [x, y] = pixel_of(*map.json, lat, lon);
        return std::pair{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
    };
    std::set<std::pair<int, int>> reached;
    // Spreads from one point in the Zwarte Zee over neighbouring water pixels. Steps go sideways,
    // up and down but not diagonally, so a strait closed by pixels that touch at their corners
    // counts as closed.
    std::deque<std::pair<int, int>> queue{pixel_at_point(43.0, 34.0)};
    // The spread does not check its first pixel, so on land it would start from a wrong place; the
    // test ends here instead.
    ASSERT_EQ(map.pixel(queue.front().first, queue.front().second), sea);
    reached.insert(queue.front());
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
            // The frame is checked before the pixel is read. The insert comes last, so that just
            // water pixels are recorded, and it is true the first time alone: a pixel is queued
            // once and the loop must end.
            if (nx >= map.area.left && nx <= map.area.right && ny >= map.area.top && ny <= map.area.bottom &&
                map.pixel(nx, ny) == sea && reached.insert({nx, ny}).second) {
                queue.emplace_back(nx, ny);
            }
        }
    }
    // Being reached proves more than being water: there is an unbroken way by water from the
    // Zwarte Zee, here through the Bosporus.
    EXPECT_TRUE(reached.count(pixel_at_point(40.75, 28.0))) << "Zee van Marmara";
    EXPECT_TRUE(reached.count(pixel_at_point(39.0, 25.0))) << "Egeïsche Zee";

    const auto [sx, sy] = pixel_at_point(78.9, 18.5);
    // Both views are checked: the grid must give the land to Norway and the picture must show
    // Norway's colour.
    const int svalbard = map.id_at(sx, sy);
    EXPECT_EQ(svalbard, grid_id(*map.json, "NO")) << "Spitsbergen";
    EXPECT_EQ(map.pixel(sx, sy), static_cast<uint8_t>((*map.json)["colours"]["NO"].number)) << "Spitsbergen";

    const std::set<std::string> cities = names_in(map, "zarvdat6.dat");
    for (const char* city : {"Samara", "Wolgograd", "Perm", "Kazan", "Istanbul"}) {
        EXPECT_TRUE(cities.count(city)) << city;
    }
}

// The Caribbean parts of the Kingdom: each drawn in its own colour on the American maps whose frame
// holds it, and asked, with its capital, on at least one of them.
TEST(Atlas, TheKingdomsCaribbeanIslandsAreDrawnAndAskedWithTheirCapitals)
{
    // south_too says on which maps the island is looked for: both American ones, or Noord-Amerika
    // alone.
    struct Island {
        const char* code;
        const char* name;
        const char* capital;
        double lat, lon;
        bool south_too; // off the coast of Venezuela: on the map of Zuid-Amerika as well
    };
    const Island islands[] = {
        {"AW", "Aruba", "Oranjestad", 12.52, -69.97, true},
        {"CW", "Curaçao", "Willemstad", 12.17, -68.99, true},
        {"BQ", "Bonaire", "Kralendijk", 12.18, -68.26, true},
        {"SX", "Sint Maarten", "Philipsburg", 18.04, -63.06, false},
    };
    for (const Island& island : islands) {
        SCOPED_TRACE(island.name);
        // Counts the maps that ask the island; it may be left out on one as long as the other has
        // it.
        int asked = 0;
        for (const char* region : {"Noord-Amerika", "Zuid-Amerika"}) {
            if (std::string(region) == "Zuid-Amerika" && !island.south_too) {
                continue;
            }
            const test::Json& json = map_named(region);
            LoadedMap map(json);
            // Ends the test when the colour is missing, as the lookup on the next line would
            // throw.
            ASSERT_TRUE(json["colours"].has(island.code)) << region;
            const auto colour = static_cast<uint8_t>(json["colours"][island.code].number);
            const auto [px, py] = pixel_of(json, island.lat, island.lon);
            int own = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = static_cast<int>(std::floor(px)) + dx;
                    const int y = static_cast<int>(std::floor(py)) + dy;
                    // The same pixel must have the island's number and its colour. One such pixel
                    // in the nine is enough for so small an island.
                    own += map.id_at(x, y) == grid_id(json, island.code) && map.pixel(x, y) == colour ? 1 : 0;
                }
            }
            EXPECT_GT(own, 0) << region << ": not drawn at its place";
            std::string country_file;
            std::string city_file;
            // Sorts the map's files by the start of their names. Should there be two of one kind,
            // the last one is used.
            for (const auto& [file, places] : json["place_files"].object) {
                (file.rfind("zarvlan", 0) == 0 ? country_file : city_file) = file;
            }
            EXPECT_EQ(names_in(map, country_file).count(island.name) + left_out_of(json, country_file).count(island.name),
                      1U)
                << region;
            // The capital is demanded just where the island itself is asked; on a map that leaves
            // the island out, its city may be absent.
            if (names_in(map, country_file).count(island.name) != 0) {
                ++asked;
                EXPECT_EQ(names_in(map, city_file).count(island.capital), 1U) << region << " lacks " << island.capital;
            }
        }
        EXPECT_GT(asked, 0);
    }
}

// The pixels of one colour that are 4-connected to the start.
std::set<std::pair<int, int>> same_colour_area(const LoadedMap& map, int x, int y)
{
    // Goes by the colour drawn and not by the id grid, so two neighbouring areas of one colour run
    // together here, as they do for the eye.
    const uint8_t colour = map.pixel(x, y);
    std::set<std::pair<int, int>> area{{x, y}};
    std::deque<std::pair<int, int>> queue{{x, y}};
    while (!queue.empty()) {
        const auto [cx, cy] = queue.front();
        queue.pop_front();
        for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            const int nx = cx + dx;
            const int ny = cy + dy;
            if (nx >= map.area.left && nx <= map.area.right && ny >= map.area.top && ny <= map.area.bottom &&
                map.pixel(nx, ny) == colour && area.insert({nx, ny}).second) {
                queue.push_back({nx, ny});
            }
        }
    }
    return area;
}

// Spreads out from each capital over the colour around it and marks the pixels as its own. If two
// provinces ran into one another, the second capital would come upon pixels that the first already
// owns.
TEST(Atlas, EveryProvincialCapitalLiesInAnAreaOfItsOwn)
{
    const char* const capitals[] = {"Groningen",        "Leeuwarden", "Assen",   "Zwolle",   "Lelystad",
                                    "Arnhem",           "Utrecht",    "Haarlem", "Den Haag", "Middelburg",
                                    "'s-Hertogenbosch", "Maastricht"};
    const test::Json& json = map_named("Nederland");
    LoadedMap map(json);
    // Remembers for each pixel the first capital whose area reached it.
    std::map<std::pair<int, int>, std::string> owner;
    for (const char* capital : capitals) {
        const test::Json* found = nullptr;
        for (const test::Json& place : json["place_files"]["zarvdat1.dat"].array) {
            found = place["name"].string == capital ? &place : found;
        }
        // Ends the test for a capital that the file lacks, since found is read on the next line.
        ASSERT_NE(found, nullptr) << capital;
        const auto [px, py] = pixel_of(json, (*found)["lat"].number, (*found)["lon"].number);
        const int x = static_cast<int>(std::floor(px));
        const int y = static_cast<int>(std::floor(py));
        // The land around the city's dot.
        int areas = 0;
        // The city's own pixel holds its black dot, so the spread starts from the four pixels
        // beside it. Black and water are skipped, because they belong to no province.
        for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            const uint8_t colour = map.pixel(x + dx, y + dy);
            if (colour == 0 || colour == sea) {
                continue;
            }
            ++areas;
            for (const auto& pixel : same_colour_area(map, x + dx, y + dy)) {
                // emplace changes nothing when the pixel has an owner already. That may be this
                // same capital, when two of the four starts lie in one area, and so the owner's
                // name is compared as well.
                const auto [it, fresh] = owner.emplace(pixel, capital);
                EXPECT_TRUE(fresh || it->second == capital) << capital << " and " << it->second << " share an area";
                if (!fresh && it->second != capital) {
                    // One shared pixel means that the two areas are one, so the rest would repeat
                    // the same failure.
                    break;
                }
            }
        }
        // A capital with only dots, borders and water around it would pass the loop above without
        // a single check.
        EXPECT_GT(areas, 0) << capital;
    }
}

// Places a school knows, each in its province's area and colour: the provinces follow their borders,
// the Flevopolder and the Noordoostpolder are Flevoland's, Goeree-Overflakkee Zuid-Holland's.
TEST(Atlas, EveryProvinceHasTheLandWithinItsBorders)
{
    struct Point {
        const char* place;
        double lat, lon;
        const char* province;
    };
    // Includes points near a border or on the polders, where an outline that is slightly off gives
    // the land to a neighbour.
    const Point points[] = {
        {"Almere", 52.37, 5.22, "NL-FL"},         {"Almere-Zeewolde", 52.35, 5.35, "NL-FL"},
        {"north of Zeewolde", 52.37, 5.52, "NL-FL"},  {"Dronten", 52.525, 5.72, "NL-FL"},
        {"Biddinghuizen", 52.455, 5.69, "NL-FL"}, {"Lelystad", 52.51, 5.47, "NL-FL"},
        {"Emmeloord", 52.71, 5.75, "NL-FL"},      {"Urk", 52.66, 5.61, "NL-FL"},
        {"Middelharnis", 51.755, 4.17, "NL-ZH"},  {"Ooltgensplaat", 51.68, 4.35, "NL-ZH"},
        {"Mook", 51.75, 5.88, "NL-LI"},           {"Amsterdam", 52.37, 4.90, "NL-NH"},
        {"Den Helder", 52.94, 4.76, "NL-NH"},     {"Den Burg", 53.05, 4.80, "NL-NH"},
        {"Utrecht", 52.09, 5.12, "NL-UT"},        {"Amersfoort", 52.155, 5.39, "NL-UT"},
        {"Rotterdam", 51.92, 4.48, "NL-ZH"},      {"Dordrecht", 51.81, 4.67, "NL-ZH"},
        {"Middelburg", 51.50, 3.61, "NL-ZE"},     {"Terneuzen", 51.335, 3.83, "NL-ZE"},
        {"Breda", 51.59, 4.78, "NL-NB"},          {"Eindhoven", 51.44, 5.48, "NL-NB"},
        {"Maastricht", 50.85, 5.69, "NL-LI"},     {"Venlo", 51.37, 6.17, "NL-LI"},
        {"Nijmegen", 51.84, 5.86, "NL-GE"},       {"Harderwijk", 52.34, 5.62, "NL-GE"},
        {"Apeldoorn", 52.21, 5.97, "NL-GE"},      {"Zwolle", 52.51, 6.09, "NL-OV"},
        {"Enschede", 52.22, 6.89, "NL-OV"},       {"Emmen", 52.78, 6.90, "NL-DR"},
        {"Groningen", 53.22, 6.57, "NL-GR"},      {"Sneek", 53.03, 5.66, "NL-FR"},
    };
    const test::Json& json = map_named("Nederland");
    LoadedMap map(json);
    for (const Point& point : points) {
        const auto [px, py] = pixel_of(json, point.lat, point.lon);
        const int x = static_cast<int>(std::floor(px));
        const int y = static_cast<int>(std::floor(py));
        // The province stands in the grid below the point even where a dot or a river covers its
        // colour.
        EXPECT_EQ(json["country_ids"][std::to_string(map.id_at(x, y))].string, point.province) << point.place;
        // Its colour around the place (its own pixel may hold a city's dot or a river).
        const auto colour = static_cast<uint8_t>(json["colours"][point.province].number);
        int own = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                own += map.pixel(x + dx, y + dy) == colour ? 1 : 0;
            }
        }
        // Four of the nine pixels, as borders, water and the dot may take the others.
        EXPECT_GE(own, 4) << point.place;
    }
    // The Lauwersmeer at its size (21 square kilometres, some 27 pixels), not a line: the water of
    // 53.32-53.385 N, 6.15-6.31 E.
    const double west = pixel_of(json, 53.35, 6.15).first;
    const double east = pixel_of(json, 53.35, 6.31).first;
    const double top = pixel_of(json, 53.385, 6.23).second;
    const double bottom = pixel_of(json, 53.32, 6.23).second;
    // Counts water pixels in that box. At least 18 are asked of the 27 or so that the lake should
    // have, which a line of water would not reach.
    int lauwersmeer = 0;
    for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y) {
        for (int x = static_cast<int>(west); x <= static_cast<int>(east); ++x) {
            lauwersmeer += map.pixel(x, y) == sea ? 1 : 0;
        }
    }
    EXPECT_GE(lauwersmeer, 18);
}

// Steps from each pixel of the mask to the nearest one outside it or beyond the map (4-connected).
std::vector<std::vector<int>> depth_inside(const std::vector<std::vector<bool>>& mask)
{
    // The mask must have at least one row, and all its rows the same length as the first.
    const int height = static_cast<int>(mask.size());
    const int width = static_cast<int>(mask[0].size());
    // -1 marks a pixel that has no depth yet, which the spread below uses to tell where it has
    // still to go.
    std::vector<std::vector<int>> depth(mask.size(), std::vector<int>(mask[0].size(), -1));
    std::deque<std::pair<int, int>> queue;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto sy = static_cast<std::size_t>(y);
            const auto sx = static_cast<std::size_t>(x);
            if (!mask[sy][sx]) {
                depth[sy][sx] = 0;
                queue.push_back({x, y});
            } else if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
                // On the map's edge the next step leads off the map, so the depth is 1. A mask
                // that fills 5 by 5 pixels gets 1 along its edge, 2 inside that and 3 in the
                // middle.
                depth[sy][sx] = 1;
                queue.push_back({x, y});
            }
        }
    }
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < width && ny < height &&
                depth[static_cast<std::size_t>(ny)][static_cast<std::size_t>(nx)] < 0) {
                // One step deeper than the pixel it was reached from. The value is no longer
                // negative, so the pixel is not queued again.
                depth[static_cast<std::size_t>(ny)][static_cast<std::size_t>(nx)] =
                    depth[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] + 1;
                queue.push_back({nx, ny});
            }
        }
    }
    return depth;
}

// Keeps a country's marker away from its borders. The depth of the marker's centre is compared
// with the greatest depth found anywhere in the country, in whichever of its parts that is.
TEST(Atlas, EveryCountryMarkerLiesAtLeastHalfAsDeepAsTheCountrysHeart)
{
    for (const test::Json& json : manifest()["maps"].array) {
        LoadedMap map(json);
        for (const auto& [file, places] : json["place_files"].object) {
            for (const test::Json& place : places.array) {
                const std::string& code = place["id"].string;
                if (place["source"].string != "DCW" || json["spots"].has(code)) {
                    continue; // micro-states and islands keep their spots
                }
                const int id = grid_id(json, code);
                // True for the pixels that carry the country's number. Water without a number and
                // the neighbours are outside, while a river that runs through keeps the number and
                // does not cut the country.
                std::vector<std::vector<bool>> mask;
                for (const auto& row : map.ids) {
                    std::vector<bool> own;
                    for (int value : row) {
                        own.push_back(value == id);
                    }
                    mask.push_back(own);
                }
                const auto depth = depth_inside(mask);
                int deepest = 0;
                for (const auto& row : depth) {
                    deepest = std::max(deepest, *std::max_element(row.begin(), row.end()));
                }
                // From the marker's corner to its centre, and from screen to grid: a corner at 400
                // in an area that begins at 311 gives column 92.
                const auto x = static_cast<std::size_t>(place["marker"][0].number + 3 - map.area.left);
                const auto y = static_cast<std::size_t>(place["marker"][1].number + 3 - map.area.top);
                // Doubled instead of halving the other side, so an odd depth is not rounded down:
                // with a heart 9 deep the marker needs 5, since 2 * 4 is 8.
                EXPECT_GE(2 * depth[y][x], deepest) << file << ": " << place["name"].string;
            }
        }
    }
}

// The 4-connected part of a country's pixels that holds a screen pixel, or the part nearest to it.
std::set<std::pair<int, int>> part_holding(const LoadedMap& map, int id, int x, int y)
{
    // Stays outside the map until a pixel of the country is found, so the country must have pixels
    // for the result to mean anything.
    std::pair<int, int> start{-1, -1};
    double nearest = 1e9;
    for (std::size_t row = 0; row < map.ids.size(); ++row) {
        for (std::size_t column = 0; column < map.ids[row].size(); ++column) {
            const int px = static_cast<int>(column) + map.area.left;
            const int py = static_cast<int>(row) + map.area.top;
            // A pixel of the country at x, y itself has distance 0 and wins. When the point lies
            // just off the coast, the nearest pixel stands in for it. Of two equally near, the one
            // found first stays, going row by row.
            if (map.ids[row][column] == id && std::hypot(px - x, py - y) < nearest) {
                nearest = std::hypot(px - x, py - y);
                start = {px, py};
            }
        }
    }
    // Spreads over the country's number and not its colour, so borders, dots and rivers drawn
    // inside do not split a part.
    std::set<std::pair<int, int>> part{start};
    std::deque<std::pair<int, int>> queue{start};
    while (!queue.empty()) {
        const auto [px, py] = queue.front();
        queue.pop_front();
        for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            const std::pair<int, int> next{px + dx, py + dy};
            if (next.first >= map.area.left && next.first <= map.area.right && next.second >= map.area.top &&
                next.second <= map.area.bottom && map.id_at(next.first, next.second) == id &&
                part.insert(next).second) {
                queue.push_back(next);
            }
        }
    }
    return part;
}

// A country in parts is named where its capital is, as a school atlas does (Maleisië on the Malay
// peninsula, not on Borneo beside Indonesië), unless the capital's part is small beside the largest:
// an island capital off the mainland, a small core in an archipelago.
TEST(Atlas, ACountryInPartsHasItsMarkerOnTheCapitalsPartUnlessThatIsSmall)
{
    struct Case {
        const char* region;
        const char* country;
        const char* capital;
        bool on_capitals_part;
    };
    // The country and its capital need different names: both are looked up by name through all the
    // files of the map, and with one name for the two the same entry would be found twice.
    const Case cases[] = {
        {"Azië", "Maleisië", "Kuala Lumpur", true},
        {"Azië", "Indonesië", "Jakarta", false},
        {"Afrika", "Equatoriaal-Guinea", "Malabo", false},
        {"Noord-Amerika", "Bahama's", "Nassau", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        const test::Json& json = map_named(c.region);
        LoadedMap map(json);
        const test::Json* marker = nullptr;
        const test::Json* capital = nullptr;
        for (const auto& [file, places] : json["place_files"].object) {
            for (const test::Json& place : places.array) {
                // Goes through the country file and the city file alike and keeps the last match;
                // the country's entry comes from the one, the capital's from the other.
                marker = place["name"].string == c.country ? &place : marker;
                capital = place["name"].string == c.capital ? &place : capital;
            }
        }
        ASSERT_NE(marker, nullptr);
        ASSERT_NE(capital, nullptr);
        const int id = grid_id(json, (*marker)["id"].string);
        // These are screen coordinates, like the pairs that part_holding returns, so the two can
        // be compared directly.
        const std::pair<int, int> centre{static_cast<int>((*marker)["centre"][0].number),
                                         static_cast<int>((*marker)["centre"][1].number)};
        const auto capitals = part_holding(map, id, static_cast<int>((*capital)["dot"][0].number),
                                           static_cast<int>((*capital)["dot"][1].number));
        // 1 when the marker's centre lies on the capital's part, 0 when it lies on another.
        EXPECT_EQ(capitals.count(centre), c.on_capitals_part ? 1U : 0U);
        if (!c.on_capitals_part) {
            // Then on the largest part.
            const auto markers = part_holding(map, id, centre.first, centre.second);
            // part_holding falls back on the nearest part when the point is not on the country,
            // and this rules that out: the marker must really stand on the part that is measured
            // next.
            EXPECT_EQ(markers.count(centre), 1U);
            EXPECT_GT(markers.size(), capitals.size());
        }
    }
}

// The Dutch names of a map's list in tools/atlas/places.
std::set<std::string> listed_names(const test::Json& map)
{
    std::ifstream in(std::string(ZARV_SOURCE_DIR) + "/" + map["place_list"].string);
    // A list that cannot be opened gives an empty set and a failure that names the file.
    EXPECT_TRUE(in.good()) << map["place_list"].string;
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') {
            // The name is the first column, up to the tab, or the whole line when it has no tab.
            // Blank lines and lines that begin with # are passed over.
            names.insert(line.substr(0, line.find('\t')));
        }
    }
    return names;
}

// Checks both directions: a place in the file must come from the list, and a place on the list
// must be either asked or left out with a reason.
TEST(Atlas, EveryCityFileHoldsOnlyPlacesOfItsListAndListsTheRestAsLeftOut)
{
    for (const test::Json& json : manifest()["maps"].array) {
        LoadedMap map(json);
        const std::set<std::string> listed = listed_names(json);
        // With an empty or very short list the second loop below would hardly check anything.
        EXPECT_GT(listed.size(), 20U);
        for (const auto& [file, places] : json["place_files"].object) {
            if (file.rfind("zarvdat", 0) != 0) {
                continue;
            }
            const std::set<std::string> in_file = names_in(map, file);
            const std::set<std::string> left_out = left_out_of(json, file);
            for (const std::string& name : in_file) {
                EXPECT_EQ(listed.count(name), 1U) << file << ": " << name << " is not on the list";
            }
            for (const std::string& name : listed) {
                // The sum must be exactly 1, so a listed name that got lost fails, and so does one
                // that is in both.
                EXPECT_EQ(in_file.count(name) + left_out.count(name), 1U) << file << ": " << name;
            }
        }
    }
}

// The bytes of a file gzipped, by the system's gzip.
std::size_t gzipped_size(const std::string& path)
{
    // Reads the compressed bytes from a pipe, so no compressed file is left behind.
    FILE* pipe = popen(("gzip -9 -c '" + path + "'").c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot run gzip");
    }
    std::size_t size = 0;
    char buffer[4096];
    // fread gives 0 at the end of the output, which ends the loop; until then the lengths of the
    // blocks add up.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        size += n;
    }
    // pclose waits for the command and returns its status. If gzip failed, the size would be too
    // small and could slip under the budget.
    EXPECT_EQ(pclose(pipe), 0);
    return size;
}

// Checks the gazetteer's size, then each region's places against the map they are looked up on,
// and last that the cities of the place files stand in it at the same pixels.
TEST(Atlas, TheGazetteerIsWithinItsBudgetAndItsPlacesLieOnTheirMaps)
{
    const std::string path = data_dir + "/gazetteer.json";
    EXPECT_LE(gzipped_size(path), 300U * 1024U);
    const test::Json gazetteer = test::parse_json(test::read_text_file(path));
    for (const Region& region : region_table()) {
        const std::string& key = region.key;
        SCOPED_TRACE(key);
        // The gazetteer keeps its places under the region's key. Its absence ends the test here,
        // before the lookup further down would throw.
        ASSERT_TRUE(gazetteer.has(key));
        const test::Json* map = nullptr;
        for (const test::Json& json : manifest()["maps"].array) {
            // Finds the region's map by the picture that both name.
            map = json["picture"].string == region.map_picture_file ? &json : map;
        }
        ASSERT_NE(map, nullptr);
        LoadedMap loaded(*map);
        const auto& places = gazetteer[key].array;
        EXPECT_GT(places.size(), 100U);
        // Counts the places whose pixel is not water. Three in four must be on land: with 200
        // places, 150 pass and 149 do not.
        std::size_t on_land = 0;
        for (const test::Json& place : places) {
            // Name, x, y, where it lies and, for some, their other names.
            ASSERT_TRUE(place.array.size() == 4U || place.array.size() == 5U) << place[0].string;
            EXPECT_FALSE(place[3].string.empty()) << place[0].string;
            int missing = 0;
            // Converts the name as the program has to for its screen; missing counts the letters
            // that could not be converted.
            const Text name = cp437_of_utf8(place[0].string, &missing);
            EXPECT_EQ(missing, 0) << place[0].string;
            EXPECT_FALSE(name.empty());
            const int x = static_cast<int>(place[1].number);
            const int y = static_cast<int>(place[2].number);
            // Ends the test for a position outside the map, so that the pixel read below lies
            // within the area.
            ASSERT_TRUE(x >= loaded.area.left && x <= loaded.area.right && y >= loaded.area.top &&
                        y <= loaded.area.bottom)
                << place[0].string;
            on_land += loaded.pixel(x, y) != sea ? 1U : 0U;
        }
        // Places on a coast may fall in the sea at a map's scale, but not most.
        EXPECT_GE(on_land * 4, places.size() * 3);
    }
    // A name with a letter that code page 437 lacks is kept in a form the program can show.
    std::set<std::string> europe;
    for (const test::Json& place : gazetteer["2"].array) {
        europe.insert(place[0].string);
    }
    for (const char* name : {"Lódz", "Wroclaw", "Bialystok", "Tromso"}) {
        EXPECT_EQ(europe.count(name), 1U) << name;
    }
    // The atlas's own places stand in it, under their Dutch names, on their own pixels.
    for (const test::Json& map : manifest()["maps"].array) {
        for (const auto& [file, places] : map["place_files"].object) {
            if (file.rfind("zarvdat", 0) != 0) {
                continue;
            }
            std::string key;
            for (const Region& region : region_table()) {
                // Looks up which region uses this city file, since the gazetteer goes by the
                // region's key and the manifest by the file.
                key = region.city_file == file ? region.key : key;
            }
            // Name and pixel together, so a place that has the right name but lies one pixel off
            // is not found.
            std::set<std::tuple<std::string, int, int>> listed;
            for (const test::Json& place : gazetteer[key].array) {
                listed.insert({place[0].string, static_cast<int>(place[1].number), static_cast<int>(place[2].number)});
            }
            for (const test::Json& place : places.array) {
                // The smaller places are not demanded. The limit is lower for the region with key
                // 1: a town of 20,000 people must be in its list but may be absent from the
                // others.
                if (place["population"].number >= (key == "1" ? 1000 : 50000)) {
                    EXPECT_EQ(listed.count({place["name"].string, static_cast<int>(place["dot"][0].number),
                                            static_cast<int>(place["dot"][1].number)}),
                              1U)
                        << file << ": " << place["name"].string;
                }
            }
        }
    }
}

} // namespace
} // namespace zarv
