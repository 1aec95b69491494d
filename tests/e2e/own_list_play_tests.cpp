// A teacher's list played through the real binary, headless: its question,
// its names in code page 437 and its markers on its region's map; and bad
// lists, which end before the program starts, with a message and status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/font.h"
#include "support/test_support.h"

namespace zarv::test {
namespace {

const std::string data_folder = std::string(ZARV_SOURCE_DIR) + "/data";
const std::string lists_dir = ZARV_TEST_FILES "/lists";
constexpr int bad_list_status = 2;

// The marker's rings, rows top to bottom, bit 6 for the leftmost pixel.
constexpr uint8_t marker_rows[7] = {0x38, 0x7C, 0xD6, 0xEE, 0xD6, 0x7C, 0x38};

// Names the folder that play_list fills; the accessors read a shot afresh on each call. A shot
// called "q1" is two files, q1.txt for the cells and q1.png for the pixels, and rows count from 1
// as in glyph_at.
struct Shots {
    std::string dir;
    std::string cells(const std::string& name) const { return read_text_file(dir + "/" + name + ".txt"); }
    std::string row(const std::string& name, int r) const { return cells_row(cells(name), r); }
    IndexedImage image(const std::string& name) const { return read_png(dir + "/" + name + ".png"); }
};

// Strips spaces from the end only. Leading spaces stay, so columns keep their place, and a row of
// nothing but spaces gives "".
std::string trimmed(const std::string& text)
{
    const auto last = text.find_last_not_of(' ');
    return last == std::string::npos ? "" : text.substr(0, last + 1);
}

// Runs the binary on the delivered data with a list, writing shots into a
// fresh folder.
ProcessResult play_list(const std::string& list_path, const std::string& keys, Shots& shots)
{
    // Set before the run because the command line needs the path; a Shots used for a second run
    // points at that run's folder from then on.
    shots.dir = temp_directory();
    return run_zarv({"--headless", "--data", data_folder, "--list", list_path, "--shot-dir", shots.dir, "--clock",
                     "00:00:01.50", "--keys", keys},
                    shots.dir, {"COMSPEC"});
}

// True when `shown` is `plain` with the marker XORed in at (x, y) and no
// other pixel of the map area changed.
::testing::AssertionResult only_marker_at(const IndexedImage& shown, const IndexedImage& plain, int x, int y)
{
    // Only the map area is compared, columns 311 to 639 of an image 640 wide, so the text on the
    // left may differ between the two shots.
    for (int py = 0; py <= 399; ++py) {
        for (int px = 311; px <= 639; ++px) {
            const int i = px - x;
            const int j = py - y;
            // The range checks come first: they keep the row index and the shift within bounds.
            // Pixel i = 0 reads bit 7 and i = 6 reads bit 1, so row 2, 0xD6 (11010110), has pixels
            // 0, 1, 3, 5 and 6 set.
            const bool ring = i >= 0 && i < 7 && j >= 0 && j < 7 && ((marker_rows[j] >> (7 - i)) & 1) != 0;
            const auto at = static_cast<std::size_t>(py * 640 + px);
            // XOR with 12 turns colour 0 into 12 and 12 into 0, so the expected colour depends on
            // the map beneath. `plain` must therefore be a shot without a marker.
            if (shown.pixels[at] != (plain.pixels[at] ^ (ring ? 12 : 0))) {
                return ::testing::AssertionFailure() << "pixel " << px << "," << py << " is " << int{shown.pixels[at]};
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// True when the cell at (row, column) shows `byte`'s glyph in `colour` on black.
::testing::AssertionResult glyph_at(const IndexedImage& image, int row, int column, uint8_t byte, uint8_t colour)
{
    for (int j = 0; j < glyph_height_px; ++j) {
        for (int i = 0; i < glyph_width_px; ++i) {
            const bool ink = ((cp437_glyphs[byte][static_cast<std::size_t>(j)] >> (7 - i)) & 1) != 0;
            // Cells are 8 by 16 pixels and counted from 1: row 8, column 10 starts at x = 72, y =
            // 112, which is index 112 * 640 + 72 = 71752.
            const auto at = static_cast<std::size_t>(((row - 1) * 16 + j) * 640 + (column - 1) * 8 + i);
            if (image.pixels[at] != (ink ? colour : 0)) {
                return ::testing::AssertionFailure() << "cell " << row << "," << column << " is not byte " << int{byte};
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The order of the questions is not assumed. Every question is answered "a", and the verdict then
// tells which place was asked; that place's position is where the marker must be in the shot taken
// before the answer.
TEST(OwnListPlay, AListWithLineFeedsAndUtf8NamesIsAskedOnItsRegionsMap)
{
    // The provinces: LF line ends, "Frysl\u00e2n" in UTF-8, region 1 (the map starts its quiz at once).
    const std::map<std::string, std::pair<int, int>> places = {
        {"Groningen", {587, 58}},   {"Frysl\xC3\xA2n", {519, 80}}, {"Drenthe", {577, 109}},
        {"Overijssel", {566, 164}}, {"Flevoland", {496, 154}},     {"Gelderland", {527, 207}},
        {"Utrecht", {469, 209}},    {"Noord-Holland", {442, 144}}, {"Zuid-Holland", {418, 220}},
        {"Zeeland", {362, 280}},    {"Noord-Brabant", {469, 272}}, {"Limburg", {527, 317}},
    };
    // Each question adds a shot, the answer, a shot of the verdict and a Space to go on: " shot:q1
    // a shot:v1 Space" for the first. The Space after the twelfth verdict leads to the result
    // screen.
    std::string keys = "Space 1";
    for (int q = 1; q <= 12; ++q) {
        keys += " shot:q" + std::to_string(q) + " a shot:v" + std::to_string(q) + " Space";
    }
    keys += " shot:result Space shot:menu E";
    Shots shots;
    const ProcessResult run = play_list(lists_dir + "/provincies.txt", keys, shots);
    ASSERT_EQ(run.exit_status, 0) << run.err;

    // The result screen's map serves as the unmarked picture that each question's shot is compared
    // with.
    const IndexedImage result = shots.image("result");
    EXPECT_EQ(trimmed(shots.row("result", 10)), "van de 12 opgaves");
    std::set<std::string> asked;
    bool fryslan_seen = false;
    for (int q = 1; q <= 12; ++q) {
        const std::string name = "q" + std::to_string(q);
        SCOPED_TRACE(name);
        EXPECT_EQ(trimmed(shots.row(name, 4)), "Er zijn 12 opgavens");
        EXPECT_EQ(trimmed(shots.row(name, 6)), "Welke provincie is dit ?");
        std::string choices[3];
        for (int slot = 0; slot < 3; ++slot) {
            const std::string line = trimmed(shots.row(name, 8 + slot));
            // The three choices stand on rows 8 to 10 as "A - ", "B - " and "C - ". This has to be
            // an ASSERT, since taking the name from offset 4 would throw on a shorter line.
            ASSERT_EQ(line.substr(0, 4), std::string(1, static_cast<char>('A' + slot)) + " - ");
            choices[slot] = line.substr(4);
            EXPECT_EQ(places.count(choices[slot]), 1U) << choices[slot];
            const auto circumflex = line.find("\xC3\xA2");
            // The text shot is UTF-8, where the letter takes two bytes, but on the screen it is
            // one cell: four for "A - ", five for "Frysl", so column 10.
            if (circumflex != std::string::npos) {
                // "Frysl" is five cells; the cell after it holds byte 83h of code page 437.
                EXPECT_TRUE(glyph_at(shots.image(name), 8 + slot, 10, 0x83, 1));
                fryslan_seen = true;
            }
        }
        // Answering "a": right shows that A was asked, wrong names the place asked.
        const std::string verdict = trimmed(shots.row("v" + std::to_string(q), 12));
        // A wrong answer's verdict is cut after its first 14 characters: "Fout, het was Limburg"
        // gives "Limburg".
        const std::string place =
            verdict == "!!! GOED !!!" ? choices[0] : verdict.substr(std::string("Fout, het was ").size());
        // Stops here on an unknown name, because places.at below would throw.
        ASSERT_EQ(places.count(place), 1U) << verdict;
        EXPECT_TRUE(asked.insert(place).second) << place << " asked twice";
        const auto [x, y] = places.at(place);
        EXPECT_TRUE(only_marker_at(shots.image(name), result, x, y)) << place;
    }
    // With repeats ruled out above, an equal size means that each of the twelve places was asked
    // once.
    EXPECT_EQ(asked.size(), places.size());
    // Guards the glyph check, which runs only when the name turns up among the choices.
    EXPECT_TRUE(fryslan_seen);
    EXPECT_EQ(shots.row("menu", 5).substr(4, 18), "1 - ZARV NEDERLAND");
}

// One run visits Europe's countries, Europe's cities (now the list), Africa's cities and the
// Netherlands, going back with Esc each time. The Netherlands needs no second key, as its quiz
// starts at once.
TEST(OwnListPlay, AListForAContinentReplacesItsCitiesAndNothingElse)
{
    Shots shots;
    const ProcessResult run = play_list(
        lists_dir + "/gebergten.txt",
        "Space 2 shot:map 1 shot:countries Esc 2 2 shot:list Esc 3 2 shot:africa Esc 1 shot:netherlands Esc E", shots);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(trimmed(shots.row("map", 4)), "1 - Landen");
    EXPECT_EQ(trimmed(shots.row("map", 6)), "2 - Steden");
    // The label is the last text on its row, so trimming leaves it at the end; its three leading
    // spaces are part of the comparison.
    EXPECT_EQ(trimmed(shots.row("map", 27)).substr(54), "   EUROPA");
    EXPECT_EQ(trimmed(shots.row("countries", 6)), "Welk land is dit ?");
    EXPECT_EQ(trimmed(shots.row("list", 4)), "Er zijn 6 opgavens");
    EXPECT_EQ(trimmed(shots.row("list", 6)), "Welk gebergte is dit ?");
    EXPECT_EQ(trimmed(shots.row("list", 27)).substr(54), "   EUROPA");
    EXPECT_EQ(trimmed(shots.row("africa", 6)), "Welke stad is dit ?");
    EXPECT_EQ(trimmed(shots.row("netherlands", 6)), "Welke stad is dit ?");
    // The question's wording is the same for any city quiz, so the count is what shows that the
    // list's six places did not end up here.
    EXPECT_NE(trimmed(shots.row("netherlands", 4)), "Er zijn 6 opgavens");
}

TEST(OwnListPlay, BadListsEndBeforeTheProgramStartsWithAMessage)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    const std::string three = "A,400,90\nB,400,120\nC,400,130\n";
    // The count and the places agree at 121, numbered 0 to 120, so the list is one over the limit
    // without a mismatch between the two.
    std::string too_many = "\"Welke stad is dit ?\",1\n121\n";
    for (int k = 0; k < 121; ++k) {
        too_many += "Plaats " + std::to_string(k) + ",400,100\n";
    }
    const Case cases[] = {
        {"a name that cannot be shown",
         "\"Welk gebergte is dit ?\",2\n3\nAlpen,456,267\nKj\xC3\xB8len,472,112\n" + three,
         "line 4: the quiz cannot show the character \"\xC3\xB8\" (U+00F8)"},
        {"a character of four bytes", "\"Welk eiland is dit ?\",1\n3\nTexel \xF0\x9F\x98\x80,447,95\n" + three,
         "line 3: the quiz cannot show the character \"\xF0\x9F\x98\x80\" (U+1F600)"},
        {"more than 120 places", too_many, "line 2: 121 places are more than the 120 a list can hold"},
        {"a position off the map", "\"Q\",1\n3\nA,400,90\nB,200,120\nC,400,130\n",
         "line 4: place 2 (B) at 200,120 lies off the map"},
        {"a missing region", "\"Welk eiland is dit ?\"\n3\n" + three, "line 1: after the question the first line"},
    };
    const std::string dir = temp_directory();
    // The checks inside are EXPECTs, so one failing case does not hide the others; the trace names
    // the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(dir + "/lijst.txt", c.bytes);
        const ProcessResult run =
            run_zarv({"--headless", "--data", data_folder, "--list", dir + "/lijst.txt", "--keys", "Space 1 a"}, dir);
        EXPECT_EQ(run.exit_status, bad_list_status);
        // rfind from position 0 can match only at the very start, so the message must open with
        // the program's name and the list's path.
        EXPECT_EQ(run.err.rfind("zarv: the list " + dir + "/lijst.txt, ", 0), 0U) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "the program never started";
    }
    const ProcessResult missing = run_zarv({"--headless", "--list", dir + "/none.txt"}, dir);
    EXPECT_EQ(missing.exit_status, bad_list_status);
    EXPECT_NE(missing.err.find("cannot read the list " + dir + "/none.txt: "), std::string::npos) << missing.err;
    // A folder given as the list exists but has no list to read, so it gets a message of its own
    // with the same status.
    const ProcessResult folder = run_zarv({"--headless", "--list", dir}, dir);
    EXPECT_EQ(folder.exit_status, bad_list_status);
    EXPECT_NE(folder.err.find("it is not a file"), std::string::npos) << folder.err;
}

} // namespace
} // namespace zarv::test
