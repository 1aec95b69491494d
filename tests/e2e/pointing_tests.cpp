// The pointing quiz through the headless host, on the shipped maps: each
// region's countries and cities pointed at, right and wrong, by point tokens
// and by the cursor keys alone. What is right comes from the atlas's own
// manifest (its place codes and pixel grid), read here apart from the record
// that the program carries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hosts/text/cp437_unicode.h"
#include "hosts/text/screen_text.h"
#include "maps/picture_loader.h"
#include "program/region_table.h"
#include "quiz/pointing_quiz.h"
#include "support/json.h"
#include "support/test_support.h"

namespace zarv::test {
namespace {

const std::string data_dir = ZARV_SOURCE_DIR "/data";
constexpr uint8_t marker_rows[7] = {0x38, 0x7C, 0xD6, 0xEE, 0xD6, 0x7C, 0x38};

const Json& atlas()
{
    static const Json json = parse_json(read_text_file(data_dir + "/atlas.json"));
    return json;
}

// One map of the manifest: its grid of country codes and its spots.
struct AtlasMap {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::string> codes; // per pixel of the map area; "" for none
    std::vector<std::pair<int, int>> spots;
    std::map<std::string, std::pair<int, int>> spot_of;
    const Json* json = nullptr;

    std::string code_at(int x, int y) const
    {
        if (x < left || x >= left + width || y < top || y >= top + height) {
            return "";
        }
        return codes[static_cast<std::size_t>((y - top) * width + x - left)];
    }
    bool near_a_spot(int x, int y, int reach) const
    {
        for (const auto& [sx, sy] : spots) {
            if ((sx - x) * (sx - x) + (sy - y) * (sy - y) <= reach * reach) {
                return true;
            }
        }
        return false;
    }
};

AtlasMap atlas_map(const Text& picture)
{
    for (const Json& map : atlas()["maps"].array) {
        if (map["picture"].string != picture) {
            continue;
        }
        AtlasMap m;
        m.json = &map;
        m.left = static_cast<int>(map["map_area_px"]["left"].number);
        m.top = static_cast<int>(map["map_area_px"]["top"].number);
        m.width = static_cast<int>(map["map_area_px"]["right"].number) - m.left + 1;
        m.height = static_cast<int>(map["map_area_px"]["bottom"].number) - m.top + 1;
        for (const Json& row : map["id_grid"].array) {
            std::size_t at = 0;
            const std::string& text = row.string;
            while (at < text.size()) {
                std::size_t end = text.find(' ', at);
                end = end == std::string::npos ? text.size() : end;
                const std::string run = text.substr(at, end - at);
                at = end + 1;
                const std::size_t star = run.find('*');
                const std::string id = run.substr(0, star);
                const long count = star == std::string::npos ? 1 : std::stol(run.substr(star + 1));
                const std::string code = id == "0" ? "" : map["country_ids"][id].string;
                m.codes.insert(m.codes.end(), static_cast<std::size_t>(count), code);
            }
        }
        for (const auto& [code, spot] : map["spots"].object) {
            const std::pair<int, int> xy{static_cast<int>(spot[0].number), static_cast<int>(spot[1].number)};
            m.spots.push_back(xy);
            m.spot_of[code] = xy;
        }
        return m;
    }
    ADD_FAILURE() << "no map " << picture;
    return {};
}

struct AskedPlace {
    std::string name; // UTF-8
    std::string code; // countries: the atlas's code
    int x = 0, y = 0; // the marker's top-left corner
    int cx() const { return x + 3; }
    int cy() const { return y + 3; }
};

// The places of a file as the manifest records them, by name.
std::map<std::string, AskedPlace> manifest_places(const AtlasMap& map, const Text& file)
{
    std::map<std::string, AskedPlace> places;
    for (const Json& p : (*map.json)["place_files"][file].array) {
        AskedPlace place;
        place.name = p["name"].string;
        place.code = p.has("id") && p["id"].kind == Json::Kind::string ? p["id"].string : "";
        place.x = static_cast<int>(p["marker"][0].number);
        place.y = static_cast<int>(p["marker"][1].number);
        places[place.name] = place;
    }
    return places;
}

const std::string quiz_clock = "10:11:12.13";

std::string quiz_keys(const Region& region, bool countries)
{
    return "Space " + region.key + (region.country_file.empty() ? "" : countries ? " 1" : " 2");
}

// The run's question order, by name (UTF-8), from a run that stops at the first question.
std::vector<std::string> question_names(const Region& region, bool countries)
{
    ProgramRun run = run_program_with(quiz_keys(region, countries), quiz_clock, data_dir, 50, nullptr, AskWay::point);
    std::vector<std::string> names;
    const PlaceTable& table = run.state->places;
    for (int16_t i = 1; i <= table.place_count; ++i) {
        names.push_back(utf8_of_cp437(
            table.places[static_cast<std::size_t>(table.question_order[static_cast<std::size_t>(i)])].name));
    }
    return names;
}

// The keys that take the cursor from its start to (x, y): arrows by 8, then with Shift by 1.
std::string cursor_keys(int x, int y)
{
    std::string keys;
    const auto walk = [&](int distance, const char* less, const char* more) {
        const char* name = distance < 0 ? less : more;
        const int steps = std::abs(distance);
        for (int i = 0; i < steps / 8; ++i) {
            keys += std::string(" ") + name;
        }
        for (int i = 0; i < steps % 8; ++i) {
            keys += std::string(" Shift+") + name;
        }
    };
    walk(x - cursor_start_x, "Left", "Right");
    walk(y - cursor_start_y, "Up", "Down");
    return keys + " Enter";
}

struct PointCase {
    std::string what;
    int question = 1; // asked as question number
    int x = 0, y = 0;
    std::string verdict; // row 12
    std::string asked;   // the name asked
};

GraphicsScreen map_picture(const Region& region)
{
    const std::string bytes = read_text_file(data_dir + "/" + region.map_picture_file);
    GraphicsScreen picture;
    decode_map_picture(picture, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    return picture;
}

// The map area of the screen is the picture but for the marker with its corner at (mx, my).
::testing::AssertionResult map_with_marker_only_at(const GraphicsScreen& screen, const GraphicsScreen& picture, int mx,
                                                   int my)
{
    for (int y = 0; y < 400; ++y) {
        for (int x = 311; x < 640; ++x) {
            const int i = x - mx;
            const int j = y - my;
            const bool ring = i >= 0 && i < 7 && j >= 0 && j < 7 && ((marker_rows[j] >> (7 - i)) & 1) != 0;
            const auto expected = static_cast<uint8_t>(pixel_at(picture, x, y) ^ (ring ? 12 : 0));
            if (pixel_at(screen, x, y) != expected) {
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is "
                                                     << int{pixel_at(screen, x, y)} << ", expected " << int{expected};
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The script up to question `number`: every earlier one answered at the cursor's start and its verdict passed.
std::string to_question(const Region& region, bool countries, int number)
{
    std::string keys = quiz_keys(region, countries);
    for (int i = 1; i < number; ++i) {
        keys += " Enter Space";
    }
    return keys;
}

void check_cases(const Region& region, bool countries, const std::vector<PointCase>& cases,
                 const std::map<std::string, AskedPlace>& places)
{
    const GraphicsScreen picture = map_picture(region);
    for (const PointCase& c : cases) {
        SCOPED_TRACE(region.map_screen_label + ": " + c.what + " (" + c.asked + ")");
        const std::string before = to_question(region, countries, c.question);
        ProgramRun question = run_program_with(before, quiz_clock, data_dir, 50, nullptr, AskWay::point);
        EXPECT_EQ(screen_row(question.machine->console, 6).substr(0, 13 + c.asked.size()),
                  "Waar ligt " + c.asked + " ? ");
        EXPECT_EQ(screen_row(question.machine->console, 8).substr(0, 25), "Wijs het aan op de kaart:");
        // No marker on the question's map: the cursor alone, at its start.
        EXPECT_TRUE(map_with_marker_only_at(question.machine->console.graphics, picture, cursor_start_x - 3,
                                            cursor_start_y - 3));

        const std::string point = " point:" + std::to_string(c.x) + "," + std::to_string(c.y);
        ProgramRun pointed = run_program_with(before + point, quiz_clock, data_dir, 50, nullptr, AskWay::point);
        const std::string row12 = screen_row(pointed.machine->console, 12);
        EXPECT_EQ(row12.substr(0, c.verdict.size() + 1), c.verdict + " ");
        const AskedPlace& asked = places.at(c.asked);
        EXPECT_TRUE(map_with_marker_only_at(pointed.machine->console.graphics, picture, asked.x, asked.y))
            << "the right place's marker, and no cursor";

        // The keys alone reach the same point and the same screen.
        ProgramRun keyed =
            run_program_with(before + cursor_keys(c.x, c.y), quiz_clock, data_dir, 50, nullptr, AskWay::point);
        EXPECT_EQ(cells_text(keyed.machine->console), cells_text(pointed.machine->console));
        EXPECT_TRUE(keyed.machine->console.graphics.planes == pointed.machine->console.graphics.planes);
    }
}

// Nearest pixel to (x, y), within the cursor's reach, for which `wanted` holds.
template <typename Wanted>
std::optional<std::pair<int, int>> nearest_pixel(const AtlasMap& map, int x, int y, Wanted wanted)
{
    std::optional<std::pair<int, int>> best;
    long best_distance = 0;
    for (int py = map.top + 3; py < map.top + map.height - 3; ++py) {
        for (int px = map.left + 3; px < map.left + map.width - 3; ++px) {
            const long d = long{px - x} * (px - x) + long{py - y} * (py - y);
            if ((!best || d < best_distance) && wanted(px, py)) {
                best = {px, py};
                best_distance = d;
            }
        }
    }
    return best;
}

TEST(Pointing, EachRegionsCountriesRightOnTheirLandWrongOnANeighbourAndTheSeaAndBesideASpot)
{
    for (const Region& region : region_table()) {
        if (region.country_file.empty()) {
            continue;
        }
        const AtlasMap map = atlas_map(region.map_picture_file);
        const auto places = manifest_places(map, region.country_file);
        std::map<std::string, std::string> name_of_code;
        for (const auto& [name, place] : places) {
            name_of_code[place.code] = name;
        }
        const std::vector<std::string> order = question_names(region, true);
        ASSERT_FALSE(order.empty());
        const AskedPlace& first = places.at(order[0]);
        std::vector<PointCase> cases;
        // Its own land, away from the marker: the pixel of its code farthest up and left.
        auto own = nearest_pixel(map, map.left, map.top, [&](int x, int y) {
            return map.code_at(x, y) == first.code && !map.near_a_spot(x, y, 4);
        });
        if (!own) { // a micro-state: its spot is all its land
            own = nearest_pixel(map, map.left, map.top, [&](int x, int y) { return map.code_at(x, y) == first.code; });
        }
        ASSERT_TRUE(own) << first.name;
        cases.push_back({"its land", 1, own->first, own->second, "!!! GOED !!!", first.name});
        const auto neighbour = nearest_pixel(map, first.cx(), first.cy(), [&](int x, int y) {
            const std::string code = map.code_at(x, y);
            return code != first.code && name_of_code.count(code) != 0 && !map.near_a_spot(x, y, 4);
        });
        ASSERT_TRUE(neighbour);
        cases.push_back({"a neighbour", 1, neighbour->first, neighbour->second,
                         "Fout, dat is " + name_of_code.at(map.code_at(neighbour->first, neighbour->second)),
                         first.name});
        const auto sea = nearest_pixel(map, first.cx(), first.cy(), [&](int x, int y) {
            return map.code_at(x, y).empty() && !map.near_a_spot(x, y, 4);
        });
        ASSERT_TRUE(sea);
        cases.push_back({"the sea", 1, sea->first, sea->second, "Fout, daar ligt niets", first.name});
        // The first question whose country has a spot: pointed at three pixels beside it.
        for (std::size_t i = 0; i < order.size(); ++i) {
            const AskedPlace& place = places.at(order[i]);
            const auto spot = map.spot_of.find(place.code);
            if (spot != map.spot_of.end() && i < 12) {
                cases.push_back({"beside its spot", static_cast<int>(i + 1), spot->second.first + 3,
                                 spot->second.second, "!!! GOED !!!", place.name});
                break;
            }
        }
        check_cases(region, true, cases, places);
    }
}

TEST(Pointing, EachRegionsCitiesRightBesideTheirMarkerWrongAtAnother)
{
    for (const Region& region : region_table()) {
        const AtlasMap map = atlas_map(region.map_picture_file);
        const auto places = manifest_places(map, region.city_file);
        const std::vector<std::string> order = question_names(region, false);
        ASSERT_GE(order.size(), 2U);
        const AskedPlace& first = places.at(order[0]);
        // Another city, far enough that the point is not within 8 pixels of the first.
        const AskedPlace* other = nullptr;
        for (const std::string& name : order) {
            const AskedPlace& p = places.at(name);
            const int dx = p.cx() - first.cx();
            const int dy = p.cy() - first.cy();
            if (dx * dx + dy * dy > 20 * 20) {
                other = &p;
                break;
            }
        }
        ASSERT_NE(other, nullptr);
        check_cases(region, false,
                    {{"beside its marker", 1, first.cx() + 5, first.cy() - 4, "!!! GOED !!!", first.name},
                     {"at another", 1, other->cx(), other->cy(), "Fout, dat is " + other->name, first.name}},
                    places);
    }
}

} // namespace
} // namespace zarv::test

namespace zarv::test {
namespace {

// What a classic run shows and reports: the screen as each answer is given,
// the generator as the run ends, every row.
class ClassicWitness : public QuizObserver {
public:
    explicit ClassicWitness(const Machine*& machine) : machine_(machine) {}
    void quiz_started(const QuizStart& start) override { log.push_back("start " + start.place_file); }
    void question_answered(const AnsweredQuestion& q) override
    {
        log.push_back(q.place + (q.right ? " goed " : " fout ") + std::to_string(q.answer_slot) + " " + q.choices[0] +
                      "/" + q.choices[1] + "/" + q.choices[2] + " " + std::to_string(machine_->random.random_state) +
                      "\n" + cells_text(machine_->console));
        screens.push_back(machine_->console.graphics.planes);
    }
    void quiz_ended(QuizEnd end) override { log.push_back(end == QuizEnd::completed ? "end" : "esc"); }
    std::vector<std::string> log;
    std::vector<std::array<Plane, 4>> screens;

private:
    const Machine*& machine_;
};

struct ClassicRun {
    std::vector<std::string> log;
    std::vector<std::array<Plane, 4>> screens;
    std::string final_cells;
    uint32_t random_state = 0;
    uint64_t polls = 0;
};

ClassicRun classic_run(const std::string& keys, const std::string& clock)
{
    const Machine* machine = nullptr;
    ClassicWitness witness(machine);
    // The witness looks at the machine of the run it hears.
    ProgramRun run;
    HeadlessOptions options;
    options.clock = parse_clock(clock);
    options.idle_polls = 50;
    std::string error;
    EXPECT_TRUE(parse_key_script(keys, options.script, error)) << error;
    run.host = std::make_unique<HeadlessHost>(std::move(options));
    run.machine->host = run.host.get();
    run.machine->quiz_observer = &witness;
    run.machine->files.directory = data_dir;
    machine = run.machine.get();
    run.result = run_program(*run.machine, *run.state);
    return {witness.log, witness.screens, cells_text(run.machine->console), run.machine->random.random_state,
            run.machine->keyboard.polls};
}

// With no way chosen, the pointing quiz's input (point tokens, Shift with the
// arrows) changes nothing of the classic quiz: not a draw, a screen, a report
// or a poll, over a table of clocks and every region's quizzes.
TEST(Pointing, TheClassicQuizIsTheSameWithThePointingInputMixedIn)
{
    const std::string clocks[] = {"00:00:00.00", "07:59:59.99", "10:11:12.13", "12:00:00.50", "23:59:59.99"};
    int c = 0;
    for (const std::string& clock : clocks) {
        for (const Region& region : region_table()) {
            const std::string start = quiz_keys(region, (c++ % 2) == 0);
            std::string plain = start;
            std::string mixed = start;
            for (int i = 0; i < 14; ++i) {
                const std::string answer = std::string(1, static_cast<char>('a' + i % 3));
                plain += " Right " + answer + " Down";
                mixed +=
                    " point:" + std::to_string(320 + i) + ",200 Shift+Right " + answer + " point:400,100 Shift+Down";
            }
            plain += " Esc E";
            mixed += " Esc point:1,1 E";
            SCOPED_TRACE(clock + " " + start);
            const ClassicRun a = classic_run(plain, clock);
            const ClassicRun b = classic_run(mixed, clock);
            EXPECT_EQ(a.log, b.log);
            EXPECT_TRUE(a.screens == b.screens);
            EXPECT_EQ(a.final_cells, b.final_cells);
            EXPECT_EQ(a.random_state, b.random_state);
            EXPECT_EQ(a.polls, b.polls);
            EXPECT_EQ(a.log.size(), 16U) << "start, 14 answers, Esc";
        }
    }
}

} // namespace
} // namespace zarv::test

namespace zarv::test {
namespace {

// The program chosen to point, by its options, and the results file's rows
// saying so, with the pupil's name.
TEST(Pointing, TheOptionsChooseItAndTheResultsFileSaysWhoPointedHow)
{
    const std::string dir = temp_directory();
    const std::string results = dir + "/uitslag.csv";
    // Africa's countries; the first question answered at the cursor's start (the middle of the map).
    const ProcessResult run =
        run_zarv({"--headless", "--data", data_dir, "--mode", "aanwijzen", "--naam", "Sanne Jansen", "--results",
                  results, "--clock", quiz_clock, "--keys", "Space 3 1 Enter Space Esc E"},
                 dir, {"COMSPEC"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string csv = read_text_file(results);
    ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    const std::string row = csv.substr(csv.find("\r\n") + 2);
    EXPECT_NE(row.find(",,,,"), std::string::npos) << "no choices when pointing: " << row;
    const std::string end = ",gestopt met Esc,Sanne Jansen,aanwijzen\r\n";
    EXPECT_EQ(row.substr(row.size() - std::min(row.size(), end.size())), end) << row;

    const ProcessResult bad = run_zarv({"--headless", "--mode", "wijzen"}, dir, {"COMSPEC"});
    EXPECT_EQ(bad.exit_status, 2);
    EXPECT_NE(bad.err.find("kiezen or aanwijzen"), std::string::npos) << bad.err;
}

} // namespace
} // namespace zarv::test
