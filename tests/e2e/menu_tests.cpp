// The main menu and the region map screens, through the headless host.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

#include "menus/main_menu.h"
#include "support/test_support.h"

namespace zarv::test {
namespace {

class MapScreen : public testing::Test {
protected:
    void SetUp() override
    {
        dir = temp_directory();
        write_test_picture_with_netpbm(dir + "/zarvtek5.pcx");
    }
    std::string dir;
};

TEST_F(MapScreen, AfrikaShowsThePictureFrameLabelAndSubmenu)
{
    ProgramRun run = run_program_with("Space 3 shot:map 7 l Right shot:map2 Esc shot:menu E", "00:00:01.50", dir);
    EXPECT_EQ(run.result.exit_status, 0);
    const IndexedImage map = read_png(dir + "/map.png");
    const std::string cells = read_text_file(dir + "/map.txt");
    EXPECT_EQ(cells_row(cells, 1).substr(0, 35), "   ZOQ-SOFTWARE's ZARV Quiz ver.1.0");
    EXPECT_EQ(cells_row(cells, 27).substr(54, 10), "    AFRIKA");
    EXPECT_EQ(cells_row(cells, 4).substr(0, 10), "1 - Landen");
    EXPECT_EQ(cells_row(cells, 6).substr(0, 10), "2 - Steden");

    // The frame's three lines in colour 4.
    EXPECT_EQ(colours_in(map, {1, 32, 310, 32}), std::set<uint8_t>{4});
    EXPECT_EQ(colours_in(map, {310, 1, 310, 440}), std::set<uint8_t>{4});
    EXPECT_EQ(colours_in(map, {310, 400, 639, 400}), std::set<uint8_t>{4});

    // Every other pixel is the picture as the independent encoder wrote it.
    const Rect skipped[] = {{0, 0, 279, 15},      {1, 32, 310, 32}, {310, 1, 310, 440}, {310, 400, 639, 400},
                            {432, 416, 535, 431}, {0, 48, 79, 63},  {0, 80, 79, 95}};
    // Text cells are 8 by 16 pixels: the label on row 27 from column 54 starts at x = 54 * 8 =
    // 432, y = 26 * 16 = 416. Counting gives one failure in place of up to 307200.
    int differences = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            bool skip = false;
            for (const Rect& r : skipped) {
                skip = skip || r.contains(x, y);
            }
            if (!skip && map.pixels[static_cast<std::size_t>(y * 640 + x)] != test_picture_colour(x, y)) {
                ++differences;
            }
        }
    }
    EXPECT_EQ(differences, 0);

    // Keys that match nothing in the submenu change nothing.
    EXPECT_EQ(read_png(dir + "/map2.png").pixels, map.pixels);

    // Esc: the main menu from the top, with one new line, in colour 1.
    const IndexedImage menu = read_png(dir + "/menu.png");
    const std::string menu_cells = read_text_file(dir + "/menu.txt");
    EXPECT_EQ(cells_row(menu_cells, 1).substr(0, 55), "                       ZOQ-SOFTWARE's ZARV Quiz ver.1.0");
    EXPECT_EQ(cells_row(menu_cells, 9).substr(0, 20), "    3 - ZARV AFRIKA ");
    // The last letter takes two bytes in UTF-8, so these 13 characters need a length of 14.
    EXPECT_EQ(cells_row(menu_cells, 11).substr(4, 14), "4 - ZARV AZI\u00eb");
    EXPECT_EQ(cells_row(menu_cells, 9).substr(44, 9), "E - EINDE");
    EXPECT_EQ(colours_in(menu, {0, 240, 639, 479}), (std::set<uint8_t>{0, 1}));
    EXPECT_EQ(colours_in(menu, {1, 32, 640 - 1, 32}), std::set<uint8_t>{4});
}

TEST(MainMenu, KeysThatMatchNothingLeaveTheMenuAndTheColoursRunOn)
{
    const std::string dir = temp_directory();
    // The first Space reaches the menu; the five keys after it match nothing, and each costs one
    // more pass: 1 + 5 = 6.
    ProgramRun run = run_program_with("Space 7 0 Space Right A shot:menu e", "00:00:01.50", dir);
    EXPECT_EQ(run.result.exit_status, 0);
    const IndexedImage menu = read_png(dir + "/menu.png");
    // Six passes: colours 1 to 6 in the band, pixel column 0 never drawn.
    EXPECT_EQ(colours_in(menu, {1, 240, 639, 479}), (std::set<uint8_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(colours_in(menu, {0, 240, 0, 479}), std::set<uint8_t>{0});
    const std::string cells = read_text_file(dir + "/menu.txt");
    EXPECT_EQ(cells_row(cells, 5).substr(44, 8), "I - INFO");
}

TEST(MainMenu, AMissingMapPictureEndsInTheTrapWithNoFileName)
{
    const std::string dir = temp_directory();
    const std::string interpreter = dir + "/interpreter.sh";
    // Appending keeps every command in the order it was given; the quotes around $2 keep a command
    // with a blank in one piece.
    write_file(interpreter, "#!/bin/sh\necho \"$2\" >> '" + dir + "/commands'\n");
    chmod(interpreter.c_str(), 0755);
    const ProcessResult run = run_zarv({"--headless", "--keys", "Space 3"}, dir, {"COMSPEC=" + interpreter});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "Er is een fout opgetreden\n\nAls hieronder een bestand naam komt te staan dan is er een "
                       "bestand kwijt\n\n\n");
    // The whole file is compared, so an extra command, another order or another letter case fails.
    EXPECT_EQ(read_text_file(dir + "/commands"), "break off\nBREAK OFF\n");
}

// A host that types a fixed round of keys and notes how deep the stack is at
// every poll.
class StackProbeHost : public BoundedHost {
public:
    // A trip is two keys, and the figure handed to the base grows with it: 200 for 10 trips, 30100
    // for 3000. The cast comes first so that the product is computed in 64 bits.
    explicit StackProbeHost(long trips) : BoundedHost(static_cast<uint64_t>(trips) * 10 + 100), trips_(trips) {}
    ClockReading read_clock() override { return {0, 0, 1, 50}; }
    void on_poll(Machine& machine) override
    {
        const auto frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        // The stack grows downwards, so the lowest frame address is the deepest poll.
        deepest = std::min(deepest, frame);
        count_poll(machine);
        if (!machine.keyboard.queue.empty()) {
            return;
        }
        // Polls that find a key waiting have returned above, so this counts only those with an
        // empty queue; the first one sends the Space that reaches the menu.
        if (polls_++ == 0) {
            push_key(machine.keyboard, " ");
        } else if (done < trips_) {
            push_key(machine.keyboard, toggle_ ? "\x1b" : "2");
            // A trip counts when its Esc is queued, so toggle_ must flip after this line. One trip
            // types Space, 2, Esc, E.
            done += toggle_ ? 1 : 0;
            toggle_ = !toggle_;
        } else {
            push_key(machine.keyboard, "E");
        }
    }
    void on_program_end(Machine&, int, const Text&, bool) override {}
    uintptr_t deepest = UINTPTR_MAX;
    long done = 0;

private:
    long trips_;
    long polls_ = 0;
    bool toggle_ = false;
};

uintptr_t deepest_poll_in(long trips, const std::string& dir)
{
    StackProbeHost host(trips);
    Machine machine;
    ProgramState state;
    machine.host = &host;
    machine.files.directory = dir;
    const ProgramResult result = run_program(machine, state);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(host.done, trips);
    return host.deepest;
}

TEST(ScreenLoop, ThousandsOfTripsUseTheSameStackAsTen)
{
    const std::string dir = temp_directory();
    write_test_picture_with_netpbm(dir + "/zarvtek2.pcx");
    // Absolute addresses can be compared because both calls start from this same frame. If a
    // screen called the next one instead of returning, 3000 trips would reach a lower address than
    // 10.
    EXPECT_EQ(deepest_poll_in(3000, dir), deepest_poll_in(10, dir));
}

} // namespace
} // namespace zarv::test
