// Practising the mistakes (--oefen), through the real binary: the places
// answered wrong in a results file's last quiz are asked again, as a list of
// their own on the same map, until none is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace zarv::test {
namespace {

const std::string data_folder = std::string(ZARV_SOURCE_DIR) + "/data";
constexpr int bad_options_status = 2;

// A data folder with Africa's map and six countries (tests/files/places/six.dat).
std::string six_countries()
{
    const std::string dir = temp_directory();
    std::filesystem::copy_file(data_folder + "/zarvtek5.pcx", dir + "/zarvtek5.pcx");
    std::filesystem::copy_file(ZARV_TEST_FILES "/places/six.dat", dir + "/zarvlan4.dat");
    return dir;
}

ProcessResult play(const std::string& data, const std::vector<std::string>& options, const std::string& keys)
{
    std::vector<std::string> args = {"--headless", "--data", data, "--clock", "00:00:01.50", "--keys", keys};
    args.insert(args.end(), options.begin(), options.end());
    return run_zarv(args, data, {"COMSPEC"});
}

struct Row {
    std::string place_file, number, place, a, b, c, answer, right, mode;
};

// The rows of the file's last quiz (those after the last row numbered 1).
std::vector<Row> last_quiz(const std::string& csv)
{
    std::vector<Row> rows;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');) {
            f.push_back(field);
        }
        if (f.size() != 13 || f[3] == "vraagnummer") {
            continue;
        }
        if (f[3] == "1") {
            rows.clear();
        }
        rows.push_back({f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[12]});
    }
    return rows;
}

// The letter of the right choice.
std::string right_letter(const Row& row)
{
    return row.a == row.place ? "a" : row.b == row.place ? "b" : "c";
}

// expected_draws.py 1.5 3: the first quiz asks Kenia, Nigeria, Zuid-Afrika,
// Egypte, Ghana, Marokko; answered a a c a a c, the first, second and fifth are wrong.
const std::string three_wrong = "Space 3 1 a Space a Space c Space a Space a Space c Space Space Esc E";

TEST(Practice, AQuizWithThreeWrongGivesAPracticeOfThoseThreeUntilNoneIsLeft)
{
    const std::string data = six_countries();
    const std::string results = data + "/uitslag.csv";
    ASSERT_EQ(play(data, {"--results", results}, three_wrong).exit_status, 0);
    const std::vector<Row> quiz = last_quiz(read_text_file(results));
    ASSERT_EQ(quiz.size(), 6U);

    // Practised wrong once more: the three places, each once, and the choices
    // three different names of the map with the asked one among them.
    const std::string practice_keys = "Space 3 1 shot:practice a Space a Space a Space Space Esc E";
    const ProcessResult first = play(data, {"--oefen", results, "--results", results}, practice_keys);
    ASSERT_EQ(first.exit_status, 0) << first.err;
    EXPECT_EQ(cells_row(read_text_file(data + "/practice.txt"), 4).substr(0, 18), "Er zijn 3 opgavens");
    const std::vector<Row> practice = last_quiz(read_text_file(results));
    ASSERT_EQ(practice.size(), 3U);
    std::set<std::string> asked;
    for (const Row& row : practice) {
        asked.insert(row.place);
        EXPECT_EQ(row.place_file, "zarvlan4.dat");
        EXPECT_EQ(row.mode, "kiezen");
        EXPECT_EQ((std::set<std::string>{row.a, row.b, row.c}).size(), 3U) << row.place;
        EXPECT_TRUE(row.a == row.place || row.b == row.place || row.c == row.place) << row.place;
    }
    EXPECT_EQ(asked, (std::set<std::string>{"Kenia", "Nigeria", "Ghana"}));

    // The same practice answered right (its draws are the clock's): nothing is left.
    std::string right_keys = "Space 3 1";
    for (const Row& row : practice) {
        right_keys += " " + right_letter(row) + " Space";
    }
    const std::string second_results = data + "/tweede.csv";
    ASSERT_EQ(play(data, {"--results", second_results}, three_wrong).exit_status, 0);
    const ProcessResult second =
        play(data, {"--oefen", second_results, "--results", second_results}, right_keys + " Space Esc E");
    ASSERT_EQ(second.exit_status, 0) << second.err;
    const std::vector<Row> answered = last_quiz(read_text_file(second_results));
    ASSERT_EQ(answered.size(), 3U);
    for (const Row& row : answered) {
        EXPECT_EQ(row.right, "goed") << row.place;
    }
    const ProcessResult none = play(data, {"--oefen", second_results}, "Space");
    EXPECT_EQ(none.exit_status, bad_options_status);
    EXPECT_NE(none.err.find("has no wrong answers"), std::string::npos) << none.err;
}

TEST(Practice, OneWrongPlaceIsAskedWithChoicesFromTheRestOfTheMap)
{
    const std::string data = six_countries();
    const std::string results = data + "/uitslag.csv";
    // b b c a a c: only the fifth, Ghana, is wrong.
    ASSERT_EQ(
        play(data, {"--results", results}, "Space 3 1 b Space b Space c Space a Space a Space c Space Space Esc E")
            .exit_status,
        0);
    const ProcessResult run = play(data, {"--oefen", results, "--results", results}, "Space 3 1 a Space Space Esc E");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::vector<Row> practice = last_quiz(read_text_file(results));
    ASSERT_EQ(practice.size(), 1U);
    EXPECT_EQ(practice[0].place, "Ghana");
    EXPECT_EQ((std::set<std::string>{practice[0].a, practice[0].b, practice[0].c}).size(), 3U);

    // Pointing: the practice is judged against the whole map, so a point on
    // a place answered right before (Marokko's marker) is that place.
    const std::string pointed = data + "/wijzen.csv";
    std::string keys = "Space 3 1";
    for (int i = 0; i < 6; ++i) {
        keys += " point:405,65 Space";
    }
    ASSERT_EQ(play(data, {"--mode", "aanwijzen", "--results", pointed}, keys + " Space Esc E").exit_status, 0);
    ASSERT_EQ(last_quiz(read_text_file(pointed)).size(), 6U);
    const ProcessResult again =
        play(data, {"--oefen", pointed, "--results", pointed}, "Space 3 1 point:405,65 Space Esc E");
    ASSERT_EQ(again.exit_status, 0) << again.err;
    const std::vector<Row> practised = last_quiz(read_text_file(pointed));
    ASSERT_EQ(practised.size(), 1U) << "left with Esc at the second of five";
    EXPECT_NE(practised[0].place, "Marokko");
    EXPECT_EQ(practised[0].answer, "Marokko");
    EXPECT_EQ(practised[0].right, "fout");
    EXPECT_EQ(practised[0].mode, "aanwijzen");
}

TEST(Practice, AFileThatCannotBePractisedIsRefusedWithStatus2)
{
    const std::string data = six_countries();
    const std::string not_results = data + "/lijst.csv";
    write_file(not_results, "naam,score\r\nAnne,5\r\n");
    const std::string header_only = data + "/leeg.csv";
    write_file(header_only, "\xEF\xBB\xBF"
                            "datum en tijd,regio,plaatsbestand,vraagnummer,plaats,keuze A,keuze B,keuze C,antwoord,"
                            "goed of fout,einde,naam,modus\r\n");
    struct Case {
        std::string file, says;
    };
    for (const Case& c :
         {Case{data + "/geen.csv", "cannot read the results file"}, Case{not_results, "is not a results file"},
          Case{header_only, "holds no quiz"}, Case{data, "cannot read the results file"}}) {
        const ProcessResult run = play(data, {"--oefen", c.file}, "Space");
        EXPECT_EQ(run.exit_status, bad_options_status) << c.file;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace zarv::test
