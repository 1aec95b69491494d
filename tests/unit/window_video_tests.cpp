// The window's video without a window: the colour lookup in every way a
// processor may have, against the plain loop; what the kept screen finds
// changed; and the picture drawn change by change into a surface's pixels,
// which must come out as drawing it whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "hosts/sdl/colour_lookup.h"
#include "hosts/sdl/screen_changes.h"
#include "hosts/sdl/window_picture.h"
#include "platform/console.h"
#include "platform/graphics_screen.h"

namespace zarv {
namespace {

// Holds the quick paths of the window's drawing against simpler ones that must give the same
// pixels. The colour lookups are run beside the plain loop on the same indices. For the screen, a
// console is drawn on, ShownScreen.match says whether it must be drawn whole, and find_changes
// brings the kept picture up to date and returns the rectangles that differ. WindowPicture then
// draws those rectangles into plain memory laid out like a surface. That order matters: match
// comes before find_changes, and the picture is laid out and fitted to the screen's height before
// anything is drawn.
std::array<uint32_t, 16> test_colours()
{
    std::array<uint32_t, 16> colours{};
    // The product is taken before the exclusive or: entry 0 is 0xA4020304 and entry 15 is
    // 0xB5203040. No two entries are alike, so a wrong index shows as well.
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Every byte of each colour differs, so that a byte put in the wrong
        // place shows.
        colours[i] = 0x01020304U * static_cast<uint32_t>(i + 1) ^ 0xA5000000U;
    }
    return colours;
}

class ColourWays : public testing::TestWithParam<ColourWay> {};

TEST_P(ColourWays, LookUpAsThePlainLoopAtEveryLengthAndOffset)
{
    // The suite is instantiated with the same three ways on every processor, so one that is not
    // available here has to be skipped at run time rather than fail.
    const std::vector<ColourWay> here = colour_ways_here();
    if (std::find(here.begin(), here.end(), GetParam()) == here.end()) {
        GTEST_SKIP() << "this processor has no " << colour_way_name(GetParam()) << " way";
    }
    const std::array<uint32_t, 16> colours = test_colours();
    // A fixed seed gives the same indices on each run, so a failure can be repeated.
    std::mt19937 random(29);
    std::vector<uint8_t> indices(700);
    for (uint8_t& index : indices) {
        index = static_cast<uint8_t>(random() % 16);
    }
    // All sixteen in a row too, and the lengths around the 16-pixel steps,
    // from unaligned starts.
    for (int i = 0; i < 16; ++i) {
        // The start at 100 below reads these first, so its first 16 pixels use each colour once.
        indices[static_cast<std::size_t>(100 + i)] = static_cast<uint8_t>(i);
    }
    for (const int start : {0, 1, 3, 100}) {
        // Up to 70 takes in no pixels at all, fewer than one step of 16, and four steps with six
        // left over.
        for (int count = 0; count <= 70; ++count) {
            // One entry more than asked for stands guard at the end. Comparing the vectors finds a
            // way that writes there when the plain loop does not; the check of the last entry also
            // finds both doing so.
            std::vector<uint32_t> plain(static_cast<std::size_t>(count) + 1, 0xDEADBEEF);
            std::vector<uint32_t> way = plain;
            const uint8_t* from = indices.data() + start;
            colours_of(ColourWay::plain, from, plain.data(), count, colours);
            colours_of(GetParam(), from, way.data(), count, colours);
            ASSERT_EQ(way, plain) << "from " << start << ", " << count << " pixels";
            ASSERT_EQ(way.back(), 0xDEADBEEF) << "nothing written past the end";
        }
    }
    std::vector<uint32_t> plain(640);
    std::vector<uint32_t> way(640);
    colours_of(ColourWay::plain, indices.data(), plain.data(), 640, colours);
    colours_of(GetParam(), indices.data(), way.data(), 640, colours);
    EXPECT_EQ(way, plain) << "a whole row";
    // Agreement alone would pass if the ways were all wrong alike, so the plain result is checked
    // against the table itself.
    for (std::size_t i = 0; i < 640; ++i) {
        ASSERT_EQ(plain[i], colours[indices[i]]);
    }
}

// The last argument names each test after its way. GoogleTest accepts only letters, digits and
// underscores there, and no name twice, which colour_way_name has to keep to.
INSTANTIATE_TEST_SUITE_P(Ways, ColourWays, testing::Values(ColourWay::plain, ColourWay::shuffle, ColourWay::permute),
                         [](const testing::TestParamInfo<ColourWay>& param) { return colour_way_name(param.param); });

TEST(ColourWays, ThePlainWayIsEverywhereAndTheBestIsUsed)
{
    const std::vector<ColourWay> here = colour_ways_here();
    ASSERT_FALSE(here.empty());
    EXPECT_EQ(here.front(), ColourWay::plain);
    const std::array<uint32_t, 16> colours = test_colours();
    // Twenty indices make one step of 16 and four over, with both ends of the table, 0 and 15, in
    // each part or at its edge.
    const std::array<uint8_t, 20> indices{15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 7, 8};
    std::array<uint32_t, 20> out{};
    colours_of(indices.data(), out.data(), 20, colours);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        EXPECT_EQ(out[i], colours[indices[i]]);
    }
}

Console graphics_console()
{
    Console console;
    set_screen_mode(console, ScreenMode::graphics);
    return console;
}

TEST(ShownScreen, AFirstFrameAndAnotherScreenAreDrawnWhole)
{
    ShownScreen shown;
    Console console = graphics_console();
    EXPECT_FALSE(shown.valid());
    EXPECT_TRUE(shown.match(console));
    EXPECT_TRUE(shown.valid());
    EXPECT_FALSE(shown.match(console));
    // A change is first and last column, then first and last row, the last ones included: 0 to 639
    // and 0 to 479 is the whole graphics screen. In text mode the picture is 400 rows high, 25
    // lines of 16.
    EXPECT_EQ(shown.find_changes(console, true), (std::vector<Change>{{0, 639, 0, 479}}));
    EXPECT_TRUE(shown.find_changes(console, false).empty()) << "nothing written since";
    set_screen_mode(console, ScreenMode::text);
    EXPECT_TRUE(shown.match(console));
    EXPECT_EQ(shown.picture().height, 400);
    EXPECT_EQ(shown.find_changes(console, true), (std::vector<Change>{{0, 639, 0, 399}}));
}

TEST(ShownScreen, FindsTheGraphicsRowsThatChangedAndKeepsThePictureUpToDate)
{
    ShownScreen shown;
    Console console = graphics_console();
    shown.match(console);
    // Takes the first, whole frame out of the way, so that the lists below hold only what is
    // written after it.
    shown.find_changes(console, true);

    // The rows are noted by hand after set_pixel. Rows 10 and 11 touch and come as one stretch, at
    // full width although one pixel changed in each. Rows 300 to 310 are noted but equal the kept
    // picture, so they drop out.
    set_pixel(console.graphics, 5, 10, 4);
    set_pixel(console.graphics, 600, 11, 9);
    set_pixel(console.graphics, 0, 200, 14);
    note_rows_written(console.graphics, 10, 11);
    note_rows_written(console.graphics, 200, 200);
    note_rows_written(console.graphics, 300, 310); // written, but with what was there
    EXPECT_EQ(shown.find_changes(console, false), (std::vector<Change>{{0, 639, 10, 11}, {0, 639, 200, 200}}));
    EXPECT_EQ(shown.picture().pixels, screen_image(console).pixels);
    EXPECT_TRUE(shown.find_changes(console, false).empty());
}

TEST(ShownScreen, ManyStretchesGoAsOne)
{
    ShownScreen shown;
    Console console = graphics_console();
    shown.match(console);
    shown.find_changes(console, true);
    // Every other row: as many stretches as rows.
    const int rows = static_cast<int>(most_changes) + 1;
    // Rows 1, 3, 5 and so on never touch, so none join by themselves. There is one stretch more
    // than most_changes, and the answer is a single one from row 1 to the last written, 2 * rows -
    // 1, unchanged rows included.
    for (int i = 0; i < rows; ++i) {
        set_pixel(console.graphics, i, 2 * i + 1, 12);
        note_rows_written(console.graphics, 2 * i + 1, 2 * i + 1);
    }
    EXPECT_EQ(shown.find_changes(console, false), (std::vector<Change>{{0, 639, 1, 2 * rows - 1}}));
    EXPECT_EQ(shown.picture().pixels, screen_image(console).pixels);

    // One row fewer is exactly most_changes, which still fits. Colour 3 replaces the 12 from
    // above, so that each noted row really differs.
    for (int i = 0; i < rows - 1; ++i) {
        set_pixel(console.graphics, i, 2 * i + 1, 3);
        note_rows_written(console.graphics, 2 * i + 1, 2 * i + 1);
    }
    EXPECT_EQ(shown.find_changes(console, false).size(), most_changes) << "up to the most, each its own";
}

TEST(ShownScreen, FindsTheTextCellsThatChanged)
{
    ShownScreen shown;
    Console console;
    shown.match(console);
    shown.find_changes(console, true);
    // Takes row and column counted from 1, as on the screen: with 80 columns, row 2, column 3 is
    // cell 82.
    auto cell = [&](int row, int column) -> TextCell& {
        return console.text.cells[static_cast<std::size_t>((row - 1) * text_columns + column - 1)];
    };
    cell(2, 3).character = 'A';
    cell(2, 5).foreground = 14; // a blank's colour: no pixel changes, but the cell does
    cell(3, 3).character = 'B';
    cell(3, 5).blink = true;
    cell(25, 80).background = 4;
    // A cell is 8 pixels wide and 16 high. Columns 3 to 5 span pixels 16 to 39, with the unchanged
    // column 4 between them, and rows 2 and 3 span 16 to 47. The last cell, row 25, column 80,
    // starts at 632, 384.
    EXPECT_EQ(shown.find_changes(console, false), (std::vector<Change>{{16, 39, 16, 47}, {632, 639, 384, 399}}))
        << "rows 2 and 3 alike in columns come as one";
    EXPECT_EQ(shown.picture().pixels, screen_image(console).pixels);
    EXPECT_TRUE(shown.find_changes(console, false).empty());
}

struct SurfaceCase {
    const char* name;
    int width;
    int height;
    ScaleMode mode;
    int bytes_per_pixel;
};

class WindowPictures : public testing::TestWithParam<SurfaceCase> {};

// Four bytes hold eight bits a colour under a full alpha; otherwise the layout is 5, 6 and 5 bits.
// A loss is the number of low bits dropped: red 255 becomes 31 and, shifted by 11, 0xF800. Fields
// not set here, blue_shift among them, keep SurfaceFormat's defaults.
SurfaceFormat format_of(int bytes_per_pixel)
{
    SurfaceFormat format;
    format.bytes_per_pixel = bytes_per_pixel;
    if (bytes_per_pixel == 4) {
        format.red_shift = 16;
        format.green_shift = 8;
        format.alpha = 0xFF000000U;
    } else {
        format.red_shift = 11;
        format.green_shift = 5;
        format.red_loss = 3;
        format.green_loss = 2;
        format.blue_loss = 3;
    }
    const std::array<PaletteColour, 16> rgb = display_palette(PaletteChoice::standard);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        format.colours[i] = (uint32_t{rgb[i].red} >> format.red_loss) << format.red_shift |
                            (uint32_t{rgb[i].green} >> format.green_loss) << format.green_shift |
                            (uint32_t{rgb[i].blue} >> format.blue_loss) << format.blue_shift | format.alpha;
    }
    return format;
}

// Draws `changes` of `shown`'s picture into `surface` as the window does.
void draw(const WindowPicture& picture, const SurfacePixels& surface, const ShownScreen& shown,
          const std::vector<Change>& changes)
{
    for (const Change& change : changes) {
        picture.draw_change(surface, shown.picture(), change);
    }
}

TEST_P(WindowPictures, DrawnChangeByChangeAsDrawnWhole)
{
    const SurfaceCase& c = GetParam();
    const SurfaceFormat format = format_of(c.bytes_per_pixel);
    for (const ScreenMode mode : {ScreenMode::graphics, ScreenMode::text}) {
        Console console;
        set_screen_mode(console, mode);
        ShownScreen shown;
        WindowPicture picture;
        picture.lay_out(c.width, c.height, format, PaletteChoice::standard, c.mode);
        shown.match(console);
        // Only after match does the kept picture have this mode's height, 480 or 400 rows.
        picture.fit_rows(shown.picture().height, c.mode);
        // The 12 spare bytes make a row longer than its pixels, so drawing that steps by width
        // instead of pitch goes astray.
        const int pitch = c.width * c.bytes_per_pixel + 12;
        // The other surface starts as 0x55. A window pixel that neither the borders nor a change
        // covers keeps its filling and so differs between the two.
        std::vector<uint8_t> kept(static_cast<std::size_t>(pitch * c.height), 0x77);
        const SurfacePixels surface{kept.data(), pitch, c.width, c.height, c.bytes_per_pixel};
        picture.clear_borders(surface);
        // find_changes runs before draw's body, and `shown` is passed by reference, so the picture
        // read there is already the new one.
        draw(picture, surface, shown, shown.find_changes(console, true));

        // A diagonal line and a few cells of text: changes with edges
        // between colours, which a smooth scaling blends.
        if (mode == ScreenMode::graphics) {
            draw_line(console.graphics, 3, 5, 400, 300, 14);
            draw_line(console.graphics, 639, 0, 0, 479, 1);
        } else {
            for (int column = 10; column < 30; ++column) {
                console.text.cells[static_cast<std::size_t>(4 * text_columns + column)] = {'#', 15, 1, false};
            }
        }
        draw(picture, surface, shown, shown.find_changes(console, false));

        // This one has seen nothing but the finished console, so it draws in one go what `kept`
        // reached in two.
        ShownScreen fresh;
        fresh.match(console);
        std::vector<uint8_t> whole(kept.size(), 0x55);
        const SurfacePixels whole_surface{whole.data(), pitch, c.width, c.height, c.bytes_per_pixel};
        picture.clear_borders(whole_surface);
        draw(picture, whole_surface, fresh, fresh.find_changes(console, true));
        for (int y = 0; y < c.height; ++y) {
            const auto row = static_cast<std::ptrdiff_t>(y) * pitch;
            // Leaves out the spare bytes, which still hold the two different fillings.
            const auto bytes = static_cast<std::ptrdiff_t>(c.width * c.bytes_per_pixel);
            ASSERT_TRUE(std::equal(kept.begin() + row, kept.begin() + row + bytes, whole.begin() + row))
                << c.name << (mode == ScreenMode::text ? ", text" : ", graphics") << ": row " << y;
        }
        // The two surfaces could be equally wrong, so here the pixels are also checked against the
        // console's own image. These sizes are exact multiples in height too, so no border shifts
        // the picture: at twice the size, window pixel 5, 7 is picture pixel 2, 3.
        if (c.mode == ScaleMode::integer && c.bytes_per_pixel == 4 && c.width % 640 == 0 &&
            mode == ScreenMode::graphics) {
            // Whole multiples: each window pixel is its picture pixel's colour.
            const int k = c.width / 640;
            const IndexedImage image = screen_image(console);
            for (int y = 0; y < c.height; y += 7) {
                for (int x = 0; x < c.width; x += 5) {
                    uint32_t pixel = 0;
                    std::memcpy(&pixel, whole.data() + static_cast<std::ptrdiff_t>(y) * pitch + x * 4, 4);
                    ASSERT_EQ(pixel, format.colours[image.pixels[static_cast<std::size_t>((y / k) * 640 + x / k)]])
                        << x << "," << y;
                }
            }
        }
    }
}

// The sizes range from exact multiples to a window wider than the picture's shape and one that
// fits no multiple, and the last has two-byte pixels. The names become test names, so they too are
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Surfaces, WindowPictures,
                         testing::Values(SurfaceCase{"OneToOne", 640, 480, ScaleMode::integer, 4},
                                         SurfaceCase{"Twice", 1280, 960, ScaleMode::integer, 4},
                                         SurfaceCase{"SharpInAWideWindow", 1366, 768, ScaleMode::best, 4},
                                         SurfaceCase{"Stretched", 1000, 700, ScaleMode::stretch, 4},
                                         SurfaceCase{"SixteenBits", 1024, 768, ScaleMode::best, 2}),
                         [](const testing::TestParamInfo<SurfaceCase>& param) { return param.param.name; });

} // namespace
} // namespace zarv
