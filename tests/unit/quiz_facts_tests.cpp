// The program's copies of the quiz's facts (src/quiz_facts.json) that are not
// written from them: the region table, and the marker as the program draws it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/start_up.h"
#include "platform/graphics_screen.h"
#include "platform/machine.h"
#include "platform/quiz_facts.h"
#include "program/program_state.h"
#include "program/region_table.h"

namespace zarv {
namespace {

TEST(QuizFacts, TheRegionTableHoldsTheFactsRegions)
{
    const auto& table = region_table();
    ASSERT_EQ(std::size(facts::regions), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Region& region = table[i];
        const facts::RegionFacts& wanted = facts::regions[i];
        EXPECT_EQ(region.key, wanted.key);
        EXPECT_EQ(region.map_screen_label.substr(region.map_screen_label.find_first_not_of(' ')), wanted.label);
        EXPECT_EQ(region.map_picture_file, wanted.picture);
        EXPECT_EQ(region.country_file, wanted.country_file);
        EXPECT_EQ(region.city_file, wanted.city_file);
    }
}

// The marker as the program draws it: its block's size, its colour, and its
// centre at the offset from its corner.
TEST(QuizFacts, TheMarkerIsDrawnAsTheFactsHaveIt)
{
    auto machine = std::make_unique<Machine>();
    auto state = std::make_unique<ProgramState>();
    set_screen_mode(machine->console, ScreenMode::graphics);
    make_marker_sprite(*machine, *state);
    GraphicsScreen& screen = machine->console.graphics;
    fill_screen(screen, 0);
    put_block_xor(screen, 0, 0, state->marker_sprite);
    int lit = 0;
    for (int y = 0; y <= facts::marker_size_px; ++y) {
        for (int x = 0; x <= facts::marker_size_px; ++x) {
            const int colour = pixel_at(screen, x, y);
            const bool inside = x < facts::marker_size_px && y < facts::marker_size_px;
            EXPECT_TRUE(colour == 0 || (inside && colour == facts::marker_xor_colour)) << x << ", " << y;
            lit += colour != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 0);
    const int centre = facts::marker_centre_offset_px;
    EXPECT_EQ(pixel_at(screen, centre, 0), facts::marker_xor_colour);
    EXPECT_EQ(pixel_at(screen, centre, facts::marker_size_px - 1), facts::marker_xor_colour);
    EXPECT_EQ(pixel_at(screen, 0, centre), facts::marker_xor_colour);
    EXPECT_EQ(pixel_at(screen, facts::marker_size_px - 1, centre), facts::marker_xor_colour);
}

} // namespace
} // namespace zarv
