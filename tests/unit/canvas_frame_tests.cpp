// The page's canvas frame: after every update its pixels are the screen in
// the asked colours, and the rectangle it returns holds every change.
#include <gtest/gtest.h>

#include <random>

#include "hosts/pictures/canvas_frame.h"
#include "hosts/pictures/display_palette.h"
#include "hosts/pictures/screen_image.h"
#include "platform/console.h"

namespace zarv {
namespace {

// The canvas as it should be: every pixel from the screen's image, the text
// screen's rows stretched to 480.
std::vector<uint8_t> expected_canvas(const Console& console, const std::array<PaletteColour, 16>& colours)
{
    const IndexedImage image = screen_image(console);
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const PaletteColour& c = colours[image.pixels[static_cast<std::size_t>(
                (y * image.height / 480) * image.width + x * image.width / 640)]];
            rgba.insert(rgba.end(), {c.red, c.green, c.blue, 255});
        }
    }
    return rgba;
}

std::vector<uint8_t> shown(const CanvasFrame& frame)
{
    return {frame.rgba(), frame.rgba() + 640 * 480 * 4};
}

bool inside(const CanvasRect& rect, int x, int y)
{
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

TEST(CanvasFrame, ShowsTheScreenAndSaysWhatChanged)
{
    const auto standard = display_palette(PaletteChoice::standard);
    auto console = std::make_unique<Console>();
    set_screen_mode(*console, ScreenMode::graphics);
    set_colour(*console, 12);
    draw_circle(*console, 320, 220, 3);
    CanvasFrame frame;
    CanvasRect rect = frame.update(*console, standard);
    EXPECT_EQ(rect.width * rect.height, 640 * 480) << "the first frame is sent whole";
    EXPECT_EQ(shown(frame), expected_canvas(*console, standard));

    EXPECT_EQ(frame.update(*console, standard).width, 0) << "nothing changed, nothing sent";
    draw_circle(*console, 320, 220, 3);
    EXPECT_EQ(frame.update(*console, standard).width, 0) << "the same pixels drawn again, nothing sent";

    // One row, as the main menu draws a line a frame.
    set_colour(*console, 5);
    draw_line(*console, 1, 300, 640, 300);
    rect = frame.update(*console, standard);
    EXPECT_EQ(rect.y, 300);
    EXPECT_EQ(rect.height, 1);
    EXPECT_TRUE(inside(rect, 1, 300) && inside(rect, 639, 300));
    EXPECT_EQ(shown(frame), expected_canvas(*console, standard));

    // One column down the screen, as the title draws: a narrow rectangle.
    draw_line(*console, 130, 0, 130, 440);
    rect = frame.update(*console, standard);
    EXPECT_TRUE(inside(rect, 130, 0) && inside(rect, 130, 440));
    EXPECT_EQ(rect.width, 1);
    EXPECT_EQ(shown(frame), expected_canvas(*console, standard));

    // Two far corners in one frame.
    set_pixel(console->graphics, 0, 0, 9);
    set_pixel(console->graphics, 639, 479, 14);
    rect = frame.update(*console, standard);
    EXPECT_TRUE(inside(rect, 0, 0) && inside(rect, 639, 479));
    EXPECT_EQ(shown(frame), expected_canvas(*console, standard));

    // Other colours redraw everything.
    const auto contrast = display_palette(PaletteChoice::contrast);
    rect = frame.update(*console, contrast);
    EXPECT_EQ(rect.width * rect.height, 640 * 480);
    EXPECT_EQ(shown(frame), expected_canvas(*console, contrast));

    // The text screen, stretched, and back to graphics.
    set_screen_mode(*console, ScreenMode::text);
    print_text(*console, "TOT STRAKS");
    rect = frame.update(*console, contrast);
    EXPECT_EQ(rect.width * rect.height, 640 * 480);
    EXPECT_EQ(shown(frame), expected_canvas(*console, contrast));
    EXPECT_EQ(frame.update(*console, contrast).width, 0);
    set_colour(*console, 14);
    print_text(*console, "!");
    EXPECT_GT(frame.update(*console, contrast).width, 0);
    EXPECT_EQ(shown(frame), expected_canvas(*console, contrast));
    set_screen_mode(*console, ScreenMode::graphics);
    EXPECT_EQ(frame.update(*console, contrast).width * 480, 640 * 480);
    EXPECT_EQ(shown(frame), expected_canvas(*console, contrast));
}

// The bands hold every pixel that changed, and nothing else where the
// changes lie apart: the title's pass, the title box written again (which
// puts back what the last lines drew over it), then a line down and a line
// across.
TEST(CanvasFrame, SendsTheTitlesLinesAsNarrowBands)
{
    const auto standard = display_palette(PaletteChoice::standard);
    auto console = std::make_unique<Console>();
    set_screen_mode(*console, ScreenMode::graphics);
    CanvasFrame frame;
    frame.update(*console, standard);
    ASSERT_EQ(frame.changed_bands().size(), 1U) << "the first frame is sent whole";

    // 301 then 20: the box puts back the last line far from the new one.
    for (const int16_t x : std::initializer_list<int16_t>{130, 0, 639, 300, 301, 20, 390, 600}) {
        std::vector<uint8_t> before = shown(frame);
        set_colour(*console, 15);
        move_cursor(*console, 13, 35);
        print_line(*console, " ZOQ-SOFTWARE ");
        set_colour(*console, static_cast<uint8_t>(x % 15 + 1));
        draw_line(*console, x, 0, x, 440);
        draw_line(*console, 0, static_cast<int16_t>(x % 440), 640, static_cast<int16_t>(x % 440));
        const CanvasRect all = frame.update(*console, standard);
        const std::vector<uint8_t> after = expected_canvas(*console, standard);
        ASSERT_EQ(shown(frame), after);
        long sent = 0;
        for (const CanvasRect& band : frame.changed_bands()) {
            sent += static_cast<long>(band.width) * band.height;
            EXPECT_TRUE(band.x >= all.x && band.y >= all.y && band.x + band.width <= all.x + all.width &&
                        band.y + band.height <= all.y + all.height);
        }
        for (int y = 0; y < 480; ++y) {
            for (int px = 0; px < 640; ++px) {
                const std::size_t at = static_cast<std::size_t>((y * 640 + px) * 4);
                if (before[at] == after[at] && before[at + 1] == after[at + 1] && before[at + 2] == after[at + 2]) {
                    continue;
                }
                bool held = false;
                for (const CanvasRect& band : frame.changed_bands()) {
                    held = held || inside(band, px, y);
                }
                ASSERT_TRUE(held) << "pixel " << px << ", " << y << " changed outside the bands";
            }
        }
        EXPECT_LE(frame.changed_bands().size(), 8U);
        // A column, a row and the box's row: a few percent of the
        // rectangle around them.
        EXPECT_LT(sent, 640 + 441 * 8 + 128 * 16) << "x " << x;
    }
}

// Changes on more rows than there are bands, a pixel a row, its column
// moving from row to row: at the top on the left, at the bottom on the
// right. They merge into a few narrow bands that still hold every change,
// not the rectangle around them all.
TEST(CanvasFrame, MergesScatteredChangesIntoAFewBands)
{
    const auto standard = display_palette(PaletteChoice::standard);
    auto console = std::make_unique<Console>();
    set_screen_mode(*console, ScreenMode::graphics);
    CanvasFrame frame;
    frame.update(*console, standard);
    for (int y = 0; y < 200; ++y) {
        set_pixel(console->graphics, 10 + y % 5, y, static_cast<uint8_t>(y % 15 + 1));
        set_pixel(console->graphics, 600 + y % 7, 479 - y, 7);
    }
    const std::vector<uint8_t> before = shown(frame);
    frame.update(*console, standard);
    ASSERT_EQ(shown(frame), expected_canvas(*console, standard));
    ASSERT_GE(frame.changed_bands().size(), 1U);
    ASSERT_LE(frame.changed_bands().size(), 8U);
    long sent = 0;
    for (const CanvasRect& band : frame.changed_bands()) {
        sent += static_cast<long>(band.width) * band.height;
    }
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::size_t at = static_cast<std::size_t>((y * 640 + x) * 4);
            if (before[at] == frame.rgba()[at] && before[at + 1] == frame.rgba()[at + 1] &&
                before[at + 2] == frame.rgba()[at + 2]) {
                continue;
            }
            bool held = false;
            for (const CanvasRect& band : frame.changed_bands()) {
                held = held || inside(band, x, y);
            }
            ASSERT_TRUE(held) << "pixel " << x << ", " << y << " changed outside the bands";
        }
    }
    EXPECT_LT(sent, 2 * 200 * 8);
}

// Frames of random lines, points and text (a fixed seed): after each, the
// pixels are the screen's, every changed pixel lies in a band, and there
// are never more bands than are kept.
TEST(CanvasFrame, KeepsUpWithRandomFrames)
{
    const auto standard = display_palette(PaletteChoice::standard);
    auto console = std::make_unique<Console>();
    set_screen_mode(*console, ScreenMode::graphics);
    CanvasFrame frame;
    frame.update(*console, standard);
    std::mt19937 random(20270103);
    const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 150; ++round) {
        const std::vector<uint8_t> before = shown(frame);
        for (int step = below(6); step > 0; --step) {
            set_colour(*console, static_cast<uint8_t>(below(16)));
            switch (below(4)) {
            case 0:
                draw_line(*console, static_cast<int16_t>(below(640)), static_cast<int16_t>(below(480)),
                          static_cast<int16_t>(below(640)), static_cast<int16_t>(below(480)));
                break;
            case 1:
                for (int i = 0; i < 50; ++i) {
                    set_pixel(console->graphics, below(640), below(480), static_cast<uint8_t>(below(16)));
                }
                break;
            case 2:
                move_cursor(*console, static_cast<int16_t>(1 + below(28)), static_cast<int16_t>(1 + below(66)));
                print_text(*console, "ZARV  QUIZ");
                break;
            default: {
                const int y = below(480);
                for (int x = below(30); x < 640; x += 1 + below(40)) {
                    set_pixel(console->graphics, x, y, static_cast<uint8_t>(below(16)));
                }
            }
            }
        }
        frame.update(*console, standard);
        const std::vector<uint8_t> after = expected_canvas(*console, standard);
        ASSERT_EQ(shown(frame), after) << "round " << round;
        ASSERT_LE(frame.changed_bands().size(), 8U);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const std::size_t at = static_cast<std::size_t>((y * 640 + x) * 4);
                if (std::equal(before.begin() + static_cast<std::ptrdiff_t>(at),
                               before.begin() + static_cast<std::ptrdiff_t>(at) + 3,
                               after.begin() + static_cast<std::ptrdiff_t>(at))) {
                    continue;
                }
                bool held = false;
                for (const CanvasRect& band : frame.changed_bands()) {
                    held = held || inside(band, x, y);
                }
                ASSERT_TRUE(held) << "round " << round << ": pixel " << x << ", " << y << " outside the bands";
            }
        }
    }
}

} // namespace
} // namespace zarv
