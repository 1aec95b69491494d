// Whole quiz runs through the headless host, with a fixed clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace zarv::test {
namespace {

// Each test fills a folder with a generated picture and place files, plays a key script through
// run_program_with and then checks the outcome. What was on screen during the run is read from the
// shots in that folder; how it ended is read from the returned result, state and machine. Place
// files must be in the folder before the run, and shots can be read only after it. The clock is
// fixed, so the questions come in a known order and their places, choices and verdicts can be
// written out in the tests.
const std::string places_dir = ZARV_TEST_FILES "/places";

// The marker's rings, rows top to bottom, bit 6 for the leftmost pixel.
constexpr uint8_t marker_rows[7] = {0x38, 0x7C, 0xD6, 0xEE, 0xD6, 0x7C, 0x38};

// googletest makes a new object for each test and calls SetUp on it, so no test sees another's
// files.
class Quiz : public testing::Test {
protected:
    // Only the picture for Africa, menu key 3, is put in place; tests that visit other regions
    // rename or copy it.
    void SetUp() override
    {
        dir = temp_directory();
        write_test_picture_with_netpbm(dir + "/zarvtek5.pcx");
    }
    // Copies a fixture under the name the program will open: keys 3 1 read zarvlan4.dat and 3 2
    // read zarvdat5.dat. copy_file throws when the target exists, so a name used twice in one test
    // has to be removed first.
    void use_places(const std::string& fixture, const std::string& as = "zarvlan4.dat")
    {
        std::filesystem::copy_file(places_dir + "/" + fixture, dir + "/" + as);
    }
    IndexedImage shot(const std::string& name) const { return read_png(dir + "/" + name + ".png"); }
    std::string cells(const std::string& name) const { return read_text_file(dir + "/" + name + ".txt"); }
    std::string row(const std::string& name, int r) const { return cells_row(cells(name), r); }
    // The blanks on both sides let a shot be joined between other keys without running into them.
    std::string shot_token(const std::string& name) const { return " shot:" + name + " "; }

    // True when the marker stands with its top-left corner at (x, y) over the test picture.
    ::testing::AssertionResult marker_at(const IndexedImage& image, int x, int y) const
    {
        // The picture's colours can be computed, so no shot without the marker is needed. Only
        // these 7 by 7 pixels are looked at; an absent marker fails at the first ring pixel, which
        // lacks its XOR with 12.
        for (int j = 0; j < 7; ++j) {
            for (int i = 0; i < 7; ++i) {
                // Bit 7 belongs to i = 0: 0x38, or 00111000, sets the ring at i = 2, 3 and 4.
                const bool ring = ((marker_rows[j] >> (7 - i)) & 1) != 0;
                const uint8_t expected = static_cast<uint8_t>(test_picture_colour(x + i, y + j) ^ (ring ? 12 : 0));
                const uint8_t got = image.pixels[static_cast<std::size_t>((y + j) * 640 + x + i)];
                if (got != expected) {
                    return ::testing::AssertionFailure()
                           << "pixel " << x + i << "," << y + j << " is " << int{got} << ", expected " << int{expected};
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
    std::string dir;
};

TEST_F(Quiz, AWholeRunWithTheSeedsQuestionsVerdictsAndTally)
{
    use_places("six.dat");
    // expected_draws.py 1.5 3 Marokko Egypte Kenia Nigeria Ghana Zuid-Afrika:
    // order 3 4 6 2 5 1; right slots B B C A C C.
    ProgramRun run = run_program_with("Space 3 1" + shot_token("q1") + "A Enter Right b" + shot_token("v1") + "Esc" +
                                          shot_token("q2") + "a" + shot_token("v2") + "x c x a x c x a x" +
                                          shot_token("result") + "Esc" + shot_token("menu") + "E",
                                      "00:00:01.50", dir);
    EXPECT_EQ(run.result.exit_status, 0);

    // The blanks after the text are part of the check: nothing longer may show through behind it.
    EXPECT_EQ(row("q1", 4).substr(0, 20), "Er zijn 6 opgavens  ");
    EXPECT_EQ(row("q1", 6).substr(0, 20), "Welk land is dit ?  ");
    EXPECT_EQ(row("q1", 8).substr(0, 12), "A - Nigeria ");
    EXPECT_EQ(row("q1", 9).substr(0, 10), "B - Kenia ");
    EXPECT_EQ(row("q1", 10).substr(0, 12), "C - Marokko ");
    EXPECT_TRUE(marker_at(shot("q1"), 600, 200)) << "Kenia";
    // The count and the choices in colour 1, the question in 15, on black cells.
    auto colours_of_row = [](const IndexedImage& image, int r) {
        // The first ten cells of a text row, 16 pixels high: row 4 covers y 48 to 63.
        return colours_in(image, {0, (r - 1) * 16, 79, r * 16 - 1});
    };
    EXPECT_EQ(colours_of_row(shot("q1"), 4), (std::set<uint8_t>{0, 1}));
    EXPECT_EQ(colours_of_row(shot("q1"), 6), (std::set<uint8_t>{0, 15}));
    EXPECT_EQ(colours_of_row(shot("q1"), 8), (std::set<uint8_t>{0, 1}));

    // Kenia is choice B, so this verdict also shows that the capital A, Enter and Right before the
    // b were not taken as answers.
    EXPECT_EQ(row("v1", 12).substr(0, 13), "!!! GOED !!! ");
    // Esc in the verdict wait goes on to the next question.
    EXPECT_EQ(row("q2", 8).substr(0, 12), "A - Marokko ");
    EXPECT_EQ(row("q2", 9).substr(0, 12), "B - Nigeria ");
    // The verdict of the first question has been wiped.
    EXPECT_EQ(row("q2", 12), std::string(80, ' '));
    EXPECT_TRUE(marker_at(shot("q2"), 450, 160)) << "Nigeria";
    // The previous marker is gone and the map beneath it restored.
    EXPECT_TRUE(marker_at(shot("q2"), 600, 200) == false);
    // The answer was a, Marokko, while Nigeria stood at B.
    EXPECT_EQ(row("v2", 12).substr(0, 23), "Fout, het was Nigeria  ");

    const std::string result = cells("result");
    EXPECT_EQ(cells_row(result, 4), std::string(80, ' '));
    // The answers were b a c a c a against the right slots B B C A C C: the second and the sixth
    // miss, which leaves 4 right and 2 wrong.
    EXPECT_EQ(cells_row(result, 6).substr(0, 15), "U had er 4 goed");
    EXPECT_EQ(cells_row(result, 8).substr(0, 16), "en had er 2 fout");
    EXPECT_EQ(cells_row(result, 10).substr(0, 17), "van de 6 opgaves ");
    // The first 36 columns are text only, as the map starts further right; choice B on row 9 and
    // the verdict on row 12 must be gone.
    for (const int r : {9, 12, 13, 14, 15}) {
        EXPECT_EQ(cells_row(result, r).substr(0, 36), std::string(36, ' ')) << r;
    }
    const std::string menu = cells("menu");
    EXPECT_EQ(cells_row(menu, 5).substr(4, 18), "1 - ZARV NEDERLAND");
    // The state is read after the program has ended: leaving the quiz must have cleared its file
    // name, its places and its tally.
    EXPECT_EQ(run.state->active_quiz_file, "");
    EXPECT_EQ(run.state->places.place_count, 0);
    EXPECT_EQ(run.state->tally.right_count, 0);
}

// Hears the reports of the quiz as lines of text.
class ReportLog : public QuizObserver {
public:
    // Gives, for example, "start AFRIKA zarvlan4.dat Welk land is dit ? 6".
    void quiz_started(const QuizStart& s) override
    {
        lines.push_back("start " + s.region + " " + s.place_file + " " + s.question_line + " " +
                        std::to_string(s.question_count));
    }
    // The slot is the one the player chose, counted from 1, not the right one: "5 Ghana
    // Marokko/Kenia/Ghana 1 wrong" means a was pressed while Ghana stood at C.
    void question_answered(const AnsweredQuestion& q) override
    {
        lines.push_back(std::to_string(q.number) + " " + q.place + " " + q.choices[0] + "/" + q.choices[1] + "/" +
                        q.choices[2] + " " + std::to_string(q.answer_slot) + (q.right ? " right" : " wrong"));
    }
    void quiz_ended(QuizEnd end) override
    {
        lines.push_back(end == QuizEnd::completed ? "completed" : "left with Esc");
    }
    std::vector<std::string> lines;
};

TEST_F(Quiz, AnObserverHearsEachAnswerAndEachEndAndNothingShownChanges)
{
    use_places("six.dat");
    std::string keys = "Space 3 1";
    for (const char* answer : {"b", "c", "c", "a", "a", "c"}) {
        // Answers repeat but shot names may not, so the script's length so far is added: the first
        // shot is vb9, after the nine characters of "Space 3 1".
        keys +=
            std::string(" ") + answer + shot_token(std::string("v") + answer + std::to_string(keys.size())) + "Space";
    }
    // A second quiz is left with Esc after one answer, so that both kinds of ending are reported
    // in one run.
    keys += shot_token("result") + "Space 3 1 a Space Esc" + shot_token("menu") + "E";
    const std::string quiet = temp_directory();
    // Copied before the first run, so the second starts from the same files and without any shots.
    std::filesystem::copy(dir, quiet);
    ReportLog log;
    const ProgramRun heard = run_program_with(keys, "00:00:01.50", dir, 2000, &log);
    const ProgramRun unheard = run_program_with(keys, "00:00:01.50", quiet);
    EXPECT_EQ(heard.result.exit_status, 0);
    const std::vector<std::string> expected = {
        "start AFRIKA zarvlan4.dat Welk land is dit ? 6", "1 Kenia Nigeria/Kenia/Marokko 2 right",
        "2 Nigeria Marokko/Nigeria/Zuid-Afrika 3 wrong",  "3 Zuid-Afrika Kenia/Marokko/Zuid-Afrika 3 right",
        "4 Egypte Egypte/Nigeria/Marokko 1 right",        "5 Ghana Marokko/Kenia/Ghana 1 wrong",
        "6 Marokko Egypte/Nigeria/Marokko 3 right",       "completed",
        "start AFRIKA zarvlan4.dat Welk land is dit ? 6",
    };
    // Must hold before the lines are indexed below. The two extra lines are the second quiz's one
    // answer and its end.
    ASSERT_GE(log.lines.size(), expected.size() + 2);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.lines[i], expected[i]);
    }
    // Only the number is checked, because the second quiz's draw is not worked out here.
    EXPECT_EQ(log.lines[expected.size()].substr(0, 2), "1 ");
    EXPECT_EQ(log.lines.back(), "left with Esc");
    EXPECT_EQ(log.lines.size(), expected.size() + 2);
    // Every shot the same, pixel for pixel and cell for cell, heard or not.
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The folder also holds the picture and the place file, which are no shots.
        if (entry.path().extension() == ".png" || entry.path().extension() == ".txt") {
            EXPECT_EQ(read_text_file(entry.path().string()), read_text_file(quiet + "/" + name)) << name;
            ++shots;
        }
    }
    // Six verdicts, the result and the menu are eight shots, each with a .png and a .txt; the
    // count keeps the loop from passing on an empty folder.
    EXPECT_EQ(shots, 16);
}

TEST_F(Quiz, EscWhileAnAnswerIsAwaitedAbandonsTheRun)
{
    use_places("six.dat");
    // After the second quiz's verdict the first Esc goes on to the next question, the second
    // abandons the quiz and E ends the program from the menu.
    ProgramRun run = run_program_with("Space 3 1 Esc" + shot_token("menu") + "3 1" + shot_token("again") + "b" +
                                          shot_token("verdict") + "Esc Esc E",
                                      "00:00:01.50", dir);
    EXPECT_EQ(run.result.exit_status, 0);
    EXPECT_EQ(row("menu", 9).substr(4, 15), "3 - ZARV AFRIKA");
    EXPECT_EQ(row("again", 4).substr(0, 18), "Er zijn 6 opgavens");
    // The next run starts with an empty tally and a fresh order.
    EXPECT_NE(row("again", 8).substr(0, 4), "    ");
}

TEST_F(Quiz, CountsOfZeroAndBelowAskNothing)
{
    for (const char* fixture : {"zero.dat", "negative.dat"}) {
        // A shot never replaces a file: the last round's go first.
        for (const char* file : {"/zarvdat5.dat", "/result.png", "/result.txt"}) {
            // In the first round there is nothing to remove, which remove accepts without an
            // error.
            std::filesystem::remove(dir + file);
        }
        use_places(fixture, "zarvdat5.dat");
        // The shot follows the menu choice directly: with no question to answer, the result screen
        // comes at once.
        ProgramRun run = run_program_with("Space 3 2" + shot_token("result") + "Space E", "00:00:01.50", dir);
        EXPECT_EQ(run.result.exit_status, 0) << fixture;
        const bool negative = std::string(fixture) == "negative.dat";
        EXPECT_EQ(row("result", 4), std::string(80, ' ')) << fixture;
        EXPECT_EQ(row("result", 6).substr(0, 15), "U had er 0 goed") << fixture;
        // A number has a place for its sign in front, blank for 0 and a minus for -3, hence "de-3"
        // without a space.
        EXPECT_EQ(row("result", 10).substr(0, 18), negative ? "van de-3 opgaves  " : "van de 0 opgaves  ") << fixture;
    }
}

TEST_F(Quiz, AFileWithTwoNamesIsRefusedThroughTheTrap)
{
    use_places("two_names.dat");
    ProgramRun run = run_program_with("Space 3 1", "00:00:01.50", dir);
    EXPECT_EQ(run.result.exit_status, 1);
    // No shot was taken, so the trap's message is read from the console the run left behind.
    EXPECT_EQ(screen_row(run.machine->console, 1).substr(0, 25), "Er is een fout opgetreden");
    EXPECT_EQ(screen_row(run.machine->console, 4).substr(0, 13), "zarvlan4.dat ");
}

TEST_F(Quiz, AMarkerOffTheScreenEndsInTheTrapBeforeItsQuestion)
{
    // The marker is 7 pixels wide, so at x 634 it would reach column 640, one past the last.
    use_places("off_screen.dat");
    // Orders that reach Oost (x 634) fail with error 5 when its marker is put.
    ProgramRun run = run_program_with("Space 3 1 a a a a a a a a", "00:00:01.50", dir);
    EXPECT_EQ(run.result.exit_status, 1);
    EXPECT_EQ(screen_row(run.machine->console, 4).substr(0, 13), "zarvlan4.dat ");
}

TEST_F(Quiz, AMissingPlaceFileIsNamedByTheTrap)
{
    // No place file was copied, so choosing the city quiz fails on opening zarvdat5.dat.
    ProgramRun run = run_program_with("Space 3 2", "00:00:01.50", dir);
    EXPECT_EQ(run.result.exit_status, 1);
    const Console& console = run.machine->console;
    // The trap must have left the graphics screen, or its message would not be shown as text.
    EXPECT_EQ(console.mode, ScreenMode::text);
    EXPECT_EQ(screen_row(console, 3).substr(0, 72),
              "Als hieronder een bestand naam komt te staan dan is er een bestand kwijt");
    EXPECT_EQ(screen_row(console, 4), "zarvdat5.dat" + std::string(68, ' '));
    // The message takes five rows, the last one empty, so the cursor waits on row 6.
    EXPECT_EQ(console.row, 6);
    EXPECT_EQ(console.column, 1);
}

TEST_F(Quiz, TheNetherlandsStartsItsCityQuizWithoutASubmenu)
{
    std::filesystem::rename(dir + "/zarvtek5.pcx", dir + "/zarvtek1.pcx");
    ProgramRun run = run_program_with("Space 1", "00:00:01.50", dir);
    // The missing city file is the proof: the trap names zarvdat1.dat after the single key 1, so
    // no submenu stood in between.
    EXPECT_EQ(run.result.exit_status, 1);
    EXPECT_EQ(screen_row(run.machine->console, 4).substr(0, 13), "zarvdat1.dat ");
}

TEST_F(Quiz, RandomKeyStormsEndCleanly)
{
    // Every picture, place file and the help file present: no storm may end in the trap.
    std::filesystem::copy_file(ZARV_SOURCE_DIR "/data/zarv1dat.hlp", dir + "/zarv1dat.hlp");
    // zarvtek5.pcx is missing from this list because SetUp has already made it; copying it onto
    // itself would throw.
    for (const char* picture : {"zarvtek1.pcx", "zarvtek2.pcx", "zarvtek3.pcx", "zarvtek4.pcx", "zarvtek6.pcx"}) {
        std::filesystem::copy_file(dir + "/zarvtek5.pcx", dir + "/" + picture);
    }
    for (const char* file : {"zarvlan1.dat", "zarvlan2.dat", "zarvlan3.dat", "zarvlan4.dat", "zarvlan5.dat"}) {
        use_places("six.dat", file);
    }
    for (const char* file :
         {"zarvdat1.dat", "zarvdat2.dat", "zarvdat3.dat", "zarvdat4.dat", "zarvdat5.dat", "zarvdat6.dat"}) {
        use_places("quoted.dat", file);
    }
    // The answers a, b and c stand in the pool twice, so each comes up 2 times in 25 and quizzes
    // get further. E is left out, as it would end a run from the menu.
    const char* pool[] = {"1",     "2",    "3", "4",     "5", "6", "a", "b",     "c",     "a", "b", "c",  "A",
                          "Right", "Left", "x", "Enter", "i", "h", "7", "#0,59", "Space", "M", "K", "Esc"};
    // A fixed start makes every test run play the same storms, so a failure can be repeated; the
    // state carries on from storm to storm, which makes the twenty scripts differ.
    uint32_t state = 12345;
    for (int storm = 0; storm < 20; ++storm) {
        std::string keys = "Space";
        for (int i = 0; i < 400; ++i) {
            // Unsigned arithmetic wraps at 32 bits by definition, so the sequence does not depend
            // on the machine.
            state = state * 1103515245U + 12345U;
            keys += " ";
            // The upper half is used because the low bits of such a generator repeat after a short
            // cycle. The first state, 3554416254, gives 54236, and 54236 % 25 is 11: the key "c".
            keys += pool[(state >> 16) % (sizeof pool / sizeof pool[0])];
        }
        ProgramRun run = run_program_with(keys, "12:34:56.78", dir, 50);
        // The farewell after an Esc in the menu, or waiting when the keys ran out.
        EXPECT_TRUE(run.result.exit_status == 0 || run.result.exit_status == 3) << run.result.exit_status;
    }
}

} // namespace
} // namespace zarv::test
