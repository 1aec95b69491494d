// The start-up and the title screen, run through the headless host.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace zarv::test {
namespace {

TEST(TitleScreen, FirstPassOfTheWorkedExample)
{
    const std::string dir = temp_directory();
    ProgramRun run = run_program_with("shot:title #27", "00:00:01.50", dir);
    const IndexedImage shot = read_png(dir + "/title.png");
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    auto px = [&](int x, int y) { return shot.pixels[static_cast<std::size_t>(y * 640 + x)]; };
    // r = 0.8895...: x = 569; the next draw, 0.3565..., gives y = 157. Both in colour 1.
    for (int y = 0; y <= 440; ++y) {
        EXPECT_EQ(px(569, y), 1) << y;
    }
    EXPECT_EQ(px(569, 441), 0);
    for (int x = 0; x < 640; ++x) {
        EXPECT_EQ(px(x, 157), 1) << x;
    }
    std::map<uint8_t, int> colours;
    for (const uint8_t p : shot.pixels) {
        ++colours[p];
    }
    EXPECT_EQ(colours.count(12), 0U) << "the marker's circles must be covered by the title box";
    EXPECT_EQ(colours[1], 441 + 639);

    const std::string cells = read_text_file(dir + "/title.txt");
    EXPECT_EQ(cells_row(cells, 13).substr(34, 14), " ZOQ-SOFTWARE ");
    EXPECT_EQ(cells_row(cells, 15).substr(34, 14), "  ZARV  QUIZ  ");
    // Row 14 of the box is black over where the circles were; its letters are white.
    EXPECT_GT(colours[15], 0);
    EXPECT_EQ(px(320, 217), 0);
}

TEST(TitleScreen, TheSixteenthPassDrawsInColourOneAgain)
{
    // Draws 31 and 32 of the seed 1.5 give the sixteenth pass x = 232 and y = 265.
    const std::string dir = temp_directory();
    ProgramRun run = run_program_with("wait:15 shot:pass16 #27 #27", "00:00:01.50", dir);
    const IndexedImage shot = read_png(dir + "/pass16.png");
    for (int y = 0; y <= 440; ++y) {
        EXPECT_EQ(shot.pixels[static_cast<std::size_t>(y * 640 + 232)], 1) << y;
    }
    EXPECT_EQ(shot.pixels[static_cast<std::size_t>(265 * 640 + 10)], 1);
    EXPECT_EQ(run.state->marker_sprite[0], 7);
    EXPECT_EQ(run.state->marker_sprite[1], 7);
}

TEST(TitleScreen, ATypedAheadOrExtendedKeyEndsItAfterOnePass)
{
    for (const char* key : {"Right", "a"}) {
        const std::string dir = temp_directory();
        // The menu's first poll finds the screen of one title pass and one menu pass.
        ProgramRun run = run_program_with(std::string(key) + " shot:menu #27", "00:00:01.50", dir);
        EXPECT_EQ(run.result.exit_status, 0) << key;
        const std::string cells = read_text_file(dir + "/menu.txt");
        EXPECT_NE(cells_row(cells, 5).find("1 - ZARV NEDERLAND"), std::string::npos) << key;
    }
}

} // namespace
} // namespace zarv::test
