/*
 * Compares the fast drawing operations of a 640 by 480 screen of four bit planes with slow
 * references made by setting one pixel at a time, or with counts worked out by hand. Most
 * comparisons start from a patterned background, so that a write outside the intended pixels shows
 * up as a difference. The operations work on bytes that hold eight pixels, which is why the cases
 * gather around byte boundaries, screen edges and partial bytes. Refused calls must raise error 5,
 * and the last test checks that each changed pixel row has its write count moved.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "maps/picture_loader.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/font.h"
#include "support/test_support.h"

namespace zarv {
namespace {

using Offsets = std::set<std::pair<int, int>>;

// Every pixel a different colour from its neighbours, so that a stray bit shows.
GraphicsScreen patterned_screen()
{
    // Built once and then copied out, because the loops below ask for this screen many times and
    // change what they get. One step right adds 7 and one step down adds 3, modulo 16, so
    // neighbours cannot be equal.
    static const GraphicsScreen screen = [] {
        GraphicsScreen s;
        for (int y = 0; y < screen_height_px; ++y) {
            for (int x = 0; x < screen_width_px; ++x) {
                set_pixel(s, x, y, static_cast<uint8_t>((x * 7 + y * 3) % 16));
            }
        }
        return s;
    }();
    return screen;
}

// The first pixel where two screens differ, for a message.
std::string first_difference(const GraphicsScreen& a, const GraphicsScreen& b)
{
    // Scans row by row and stops at the first difference. It is used only in failure messages,
    // which GoogleTest evaluates only when the check fails, so passing cases do not pay for the
    // scan.
    for (int y = 0; y < screen_height_px; ++y) {
        for (int x = 0; x < screen_width_px; ++x) {
            if (pixel_at(a, x, y) != pixel_at(b, x, y)) {
                return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(pixel_at(a, x, y)) +
                       " against " + std::to_string(pixel_at(b, x, y));
            }
        }
    }
    return "none";
}

// Positions relative to the centre, held in a set, so neither the order of drawing nor a pixel
// drawn twice affects the comparison. Only pixels on the screen are visited, so clipped ones are
// simply absent.
Offsets lit_offsets(const GraphicsScreen& screen, int cx, int cy)
{
    Offsets lit;
    for (int y = 0; y < screen_height_px; ++y) {
        for (int x = 0; x < screen_width_px; ++x) {
            if (pixel_at(screen, x, y) != 0) {
                lit.insert({x - cx, y - cy});
            }
        }
    }
    return lit;
}

TEST(Circle, MidpointPixelsForRadiiZeroToThree)
{
    // clang-format off
    const Offsets expected[] = {
        {{0, 0}},
        {{0, 1}, {0, -1}, {1, 0}, {-1, 0}},
        {{0, 2}, {0, -2}, {2, 0}, {-2, 0}, {1, 2}, {-1, 2}, {1, -2}, {-1, -2}, {2, 1}, {-2, 1}, {2, -1}, {-2, -1}},
        {{0, 3}, {0, -3}, {3, 0}, {-3, 0}, {1, 3}, {-1, 3}, {1, -3}, {-1, -3}, {3, 1}, {-3, 1}, {3, -1}, {-3, -1},
         {2, 2}, {-2, 2}, {2, -2}, {-2, -2}},
    };
    // clang-format on
    for (int r = 0; r <= 3; ++r) {
        // The table's index is the radius, and a new screen each time keeps the smaller rings out
        // of the result.
        GraphicsScreen screen;
        draw_circle(screen, 320, 220, r, 12);
        EXPECT_EQ(lit_offsets(screen, 320, 220), expected[r]) << "radius " << r;
    }
}

// With the centre in the top-left corner only offsets without a negative part can show: five of
// the sixteen pixels of radius 3.
TEST(Circle, IsClippedAtTheEdges)
{
    GraphicsScreen screen;
    draw_circle(screen, 0, 0, 3, 9);
    EXPECT_EQ(lit_offsets(screen, 0, 0), (Offsets{{0, 3}, {3, 0}, {1, 3}, {3, 1}, {2, 2}}));
}

// A captured block starts with two words, width and height, followed for each row by one run of
// bytes per plane. Seven pixels fit in one byte, so a row takes four bytes. Colour 12 is 8 + 4, so
// planes 0 and 1 are empty and planes 2 and 3 both hold the shape.
TEST(Block, TheMarkerCapturedFromThreeCircles)
{
    Console console;
    set_screen_mode(console, ScreenMode::graphics);
    set_colour(console, 12);
    for (const double r : {1.0, 2.0, 3.0}) {
        draw_circle(console, 320, 220, r);
    }
    std::array<int16_t, 101> storage{};
    // The corners are given bottom-right first; the capture must still be 7 by 7 and stored from
    // the top row down.
    capture_block(console.graphics, 323, 223, 317, 217, storage);
    EXPECT_EQ(storage[0], 7);
    EXPECT_EQ(storage[1], 7);
    // The leftmost pixel is in the top bit and the lowest bit is padding. 0xD6 is 1101011 and a
    // spare 0: one row above the centre, radius 3 lights the outer pair, radius 2 the next pair
    // and radius 1 the middle. In 0xEE the centre itself is dark, since no circle of radius 0 is
    // drawn.
    const uint8_t rows[7] = {0x38, 0x7C, 0xD6, 0xEE, 0xD6, 0x7C, 0x38};
    std::vector<uint8_t> bytes;
    // Skips the four header bytes and takes the 7 * 4 = 28 image bytes. The low half of a word
    // comes first, and going through uint16_t keeps a negative word from spreading its sign when
    // shifted.
    for (std::size_t k = 4; k < 32; ++k) {
        const auto word = static_cast<uint16_t>(storage[k / 2]);
        bytes.push_back(static_cast<uint8_t>(k % 2 == 0 ? word & 0xFF : word >> 8));
    }
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(bytes[static_cast<std::size_t>(j * 4 + 0)], 0) << j;
        EXPECT_EQ(bytes[static_cast<std::size_t>(j * 4 + 1)], 0) << j;
        EXPECT_EQ(bytes[static_cast<std::size_t>(j * 4 + 2)], rows[j]) << j;
        EXPECT_EQ(bytes[static_cast<std::size_t>(j * 4 + 3)], rows[j]) << j;
    }
    // Header and image take 32 bytes, so words from 16 on must be untouched.
    for (std::size_t w = 16; w < storage.size(); ++w) {
        EXPECT_EQ(storage[w], 0);
    }
}

TEST(Block, CaptureIntoTooSmallStorageRaises5)
{
    GraphicsScreen screen;
    std::array<int16_t, 15> storage{}; // 30 bytes; a 7 x 7 image takes 32
    try {
        capture_block(screen, 0, 0, 6, 6, storage);
        ADD_FAILURE();
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 5);
    }
    // The size is checked before anything is stored: not even the width has been written.
    EXPECT_EQ(storage[0], 0);
}

// A 7 by 7 block at 633, 473 ends exactly on 639, 479 and is drawn. The refused places each lie
// one pixel too far: 634 + 6 is 640 and 474 + 6 is 480. Such a put is not clipped; it raises the
// error with the screen unchanged.
TEST(Block, XorTwiceRestoresAndAnUnfitPutDrawsNothing)
{
    const GraphicsScreen original = patterned_screen();
    GraphicsScreen screen = original;
    std::array<int16_t, 101> block{};
    draw_circle(screen, 100, 100, 3, 12);
    capture_block(screen, 97, 97, 103, 103, block);
    screen = original;

    put_block_xor(screen, 633, 473, block);
    EXPECT_NE(screen.planes, original.planes);
    put_block_xor(screen, 633, 473, block);
    EXPECT_EQ(screen.planes, original.planes);

    for (const auto& [x, y] : {std::pair{634, 100}, std::pair{-1, 100}, std::pair{100, 474}, std::pair{0, -1}}) {
        try {
            put_block_xor(screen, static_cast<int16_t>(x), static_cast<int16_t>(y), block);
            ADD_FAILURE() << x << "," << y;
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), 5);
        }
        EXPECT_EQ(screen.planes, original.planes);
    }
}

// The ring's top pixel gives 6 ^ 12 = 10. Where the captured block holds colour 0, as in the
// centre and the corners, XOR leaves the 6 as it was.
TEST(Block, XorCombinesColourIndices)
{
    GraphicsScreen screen;
    fill_screen(screen, 6);
    std::array<int16_t, 101> block{};
    GraphicsScreen source;
    draw_circle(source, 3, 3, 3, 12);
    capture_block(source, 0, 0, 6, 6, block);
    put_block_xor(screen, 10, 20, block);
    EXPECT_EQ(pixel_at(screen, 13, 20), 6 ^ 12); // top of the ring
    EXPECT_EQ(pixel_at(screen, 13, 23), 6);      // the centre stays
    EXPECT_EQ(pixel_at(screen, 10, 20), 6);      // the corner stays
}

// Both ends of a line belong to it: 1 to 440 is 440 pixels, and 0 to 640 loses only the one at
// 640. The vertical line also crosses the horizontal one at y 100 and replaces its colour there,
// or the count of colour 4 would be 439.
TEST(Line, ClippingAndLengths)
{
    GraphicsScreen screen;
    draw_line(screen, 0, 100, 640, 100, 5);
    EXPECT_EQ(test::colour_counts(screen, 0, 100, 639, 100)[5], 640);
    GraphicsScreen before = screen;
    draw_line(screen, 640, 0, 640, 440, 5);
    EXPECT_EQ(screen.planes, before.planes);
    draw_line(screen, 310, 1, 310, 440, 4);
    EXPECT_EQ(test::colour_counts(screen, 310, 0, 310, 479)[4], 440);
    draw_line(screen, -5, -5, -5, 600, 7); // wholly off the screen
    // Runs upwards from below the screen, so its last point, y 479, is the only one that shows.
    draw_line(screen, 5, 700, 5, 479, 8);
    EXPECT_EQ(pixel_at(screen, 5, 479), 8);
    draw_line(screen, 0, 0, 3, 3, 9); // a slanted line, from end to end
    EXPECT_EQ(pixel_at(screen, 0, 0), 9);
    EXPECT_EQ(pixel_at(screen, 3, 3), 9);
}

TEST(Pixels, SetAndReadBackEveryColourAndTheWholeView)
{
    GraphicsScreen screen;
    for (int colour = 0; colour < 16; ++colour) {
        // Each colour gets a byte of its own and moves one bit further within it, so all eight bit
        // positions are used. Colour 15 lands on x = 120 + 7 = 127.
        set_pixel(screen, 8 * colour + colour % 8, colour, static_cast<uint8_t>(colour));
    }
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(pixel_at(screen, 8 * colour + colour % 8, colour), colour);
    }
    EXPECT_EQ(screen.planes[3][plane_offset(8 * 15 + 7, 15)], 0x01); // the top plane, the rightmost bit
    set_pixel(screen, -1, 0, 15);                                    // off the screen: skipped
    set_pixel(screen, 640, 479, 15);

    const GraphicsScreen patterned = patterned_screen();
    std::vector<uint8_t> view(static_cast<std::size_t>(screen_pixel_count));
    // The view holds one byte per pixel, row after row, unlike the packed planes it is read from.
    read_pixels(patterned, view);
    for (int y = 0; y < screen_height_px; ++y) {
        for (int x = 0; x < screen_width_px; ++x) {
            // ASSERT stops at the first wrong pixel; EXPECT could report 307,200 of them.
            ASSERT_EQ(view[static_cast<std::size_t>(y * screen_width_px + x)], (x * 7 + y * 3) % 16) << x << "," << y;
        }
    }
    fill_screen(screen, 9);
    EXPECT_EQ(pixel_at(screen, 0, 0), 9);
    EXPECT_EQ(pixel_at(screen, 639, 479), 9);
}

// The reference fills the rectangle between the two end points, which equals the line only because
// each case is horizontal or vertical. A slanted case would need another reference.
TEST(Line, SpansAndColumnsChangeTheirPixelsOnly)
{
    struct Case {
        int16_t x1, y1, x2, y2;
    };
    const Case cases[] = {
        {3, 10, 5, 10},     // inside one byte
        {7, 11, 8, 11},     // across a byte boundary
        {5, 12, 21, 12},    // partial bytes at both ends, full ones between
        {8, 13, 15, 13},    // exactly one byte
        {630, 14, 700, 14}, // clipped on the right
        {-9, 15, 0, 15},    // clipped to one pixel
        {9, 3, 9, 470},     // a column
        {639, 479, 639, 0}, // the last column, drawn upwards
    };
    for (const Case& c : cases) {
        // Across these four colours each plane is both set and cleared: 5 and 10 are opposite bit
        // patterns, and 0 and 15 treat all planes alike.
        for (const uint8_t colour : {uint8_t{0}, uint8_t{5}, uint8_t{10}, uint8_t{15}}) {
            GraphicsScreen actual = patterned_screen();
            draw_line(actual, c.x1, c.y1, c.x2, c.y2, colour);
            GraphicsScreen expected = patterned_screen();
            for (int y = std::min(c.y1, c.y2); y <= std::max(c.y1, c.y2); ++y) {
                for (int x = std::min(c.x1, c.x2); x <= std::max(c.x1, c.x2); ++x) {
                    // Points off the screen are skipped by set_pixel, so the reference clips
                    // itself.
                    set_pixel(expected, x, y, colour);
                }
            }
            EXPECT_EQ(actual.planes, expected.planes) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2 << " in "
                                                      << int{colour} << ": " << first_difference(actual, expected);
        }
    }
}

TEST(Block, CaptureAndXorAtEveryAlignment)
{
    // Blocks of several widths, captured from and put at every bit position
    // of a byte, against the same done pixel by pixel. The last block is
    // captured partly off the screen (read as colour 0) and put in the
    // bottom-right corner.
    struct Place {
        int left, top, x, y;
    };
    const GraphicsScreen source = patterned_screen();
    // These widths need 1, 1, 1, 2 and 3 bytes per plane row, on both sides of the byte limits.
    for (const int width : {1, 7, 8, 9, 17}) {
        std::vector<Place> places;
        for (int s = 0; s < 8; ++s) {
            // As s runs from 0 to 7 the source starts at each bit of a byte, and so does the
            // target: (3 * s) % 8 gives 0, 3, 6, 1, 4, 7, 2, 5. Source and target mostly differ in
            // position, so the bits must be shifted.
            places.push_back({100 + s, 50, 200 + (3 * s) % 8, 200});
        }
        // The put position depends on the width, because a block that reached past the corner
        // would be refused, not clipped. At width 1 the whole source column is off the screen, and
        // the put must change nothing.
        places.push_back({-3, -2, screen_width_px - width, screen_height_px - 5});
        for (const Place& at : places) {
            std::array<int16_t, 202> block{};
            capture_block(source, static_cast<int16_t>(at.left), static_cast<int16_t>(at.top),
                          static_cast<int16_t>(at.left + width - 1), static_cast<int16_t>(at.top + 4), block);
            GraphicsScreen actual = patterned_screen();
            put_block_xor(actual, static_cast<int16_t>(at.x), static_cast<int16_t>(at.y), block);
            GraphicsScreen expected = patterned_screen();
            for (int j = 0; j < 5; ++j) {
                for (int i = 0; i < width; ++i) {
                    const int sx = at.left + i;
                    const int sy = at.top + j;
                    // Only the left and top edges need testing, since no place in the list reads
                    // past the right or bottom of the source.
                    const uint8_t captured = sx >= 0 && sy >= 0 ? pixel_at(source, sx, sy) : 0;
                    const uint8_t under = pixel_at(expected, at.x + i, at.y + j);
                    set_pixel(expected, at.x + i, at.y + j, static_cast<uint8_t>(under ^ captured));
                }
            }
            EXPECT_EQ(actual.planes, expected.planes) << "width " << width << " from " << at.left << "," << at.top
                                                      << " to " << at.x << ": " << first_difference(actual, expected);
        }
    }
}

// A cell paints all of its 8 by 16 pixels: unlit ones become colour 0 and do not let the pattern
// through. At x 3 and 629 a glyph row is split over two bytes, whose other bits must survive; 632
// is the last whole cell.
TEST(Glyph, OnAndOffTheByteGridPaintsTheCellOnly)
{
    std::array<uint8_t, 16> glyph{};
    for (std::size_t j = 0; j < glyph.size(); ++j) {
        // The first row is 0x81, with both outer pixels lit, so a cell that is shifted or cut by
        // one pixel is noticed.
        glyph[j] = static_cast<uint8_t>(0x81 ^ (j * 37));
    }
    for (const int x : {0, 8, 3, 632, 629}) {
        GraphicsScreen actual = patterned_screen();
        draw_glyph_cell(actual, x, 32, glyph, 11);
        GraphicsScreen expected = patterned_screen();
        for (int j = 0; j < 16; ++j) {
            for (int i = 0; i < 8; ++i) {
                const bool set = ((glyph[static_cast<std::size_t>(j)] >> (7 - i)) & 1) != 0;
                set_pixel(expected, x + i, 32 + j, set ? 11 : 0);
            }
        }
        EXPECT_EQ(actual.planes, expected.planes) << x << ": " << first_difference(actual, expected);
    }
}

TEST(Glyph, ARowOfCellsIsTheCellsOneByOne)
{
    std::array<std::array<uint8_t, 16>, 256> glyphs{};
    for (std::size_t c = 0; c < glyphs.size(); ++c) {
        for (std::size_t j = 0; j < 16; ++j) {
            // Made-up shapes: because 29 and 113 are odd, no two characters share the same byte in
            // the same row, and no two rows of a glyph are equal. A mixed-up character or row
            // therefore changes the picture.
            glyphs[c][j] = static_cast<uint8_t>(c * 29 + j * 113 + 7);
        }
    }
    struct Case {
        int column, y, count;
    };
    // Lengths around the eight cells of a word, ending mid-row and at the
    // right edge, on the last pixel rows.
    const Case cases[] = {{0, 0, 1}, {3, 16, 7}, {10, 40, 8}, {0, 100, 9}, {61, 200, 19}, {0, 464, 80}, {73, 464, 7}};
    for (const Case& c : cases) {
        for (const uint8_t colour : {uint8_t{0}, uint8_t{6}, uint8_t{15}}) {
            std::vector<uint8_t> characters;
            for (int k = 0; k < c.count; ++k) {
                characters.push_back(static_cast<uint8_t>(k * 37 + c.column));
            }
            GraphicsScreen actual = patterned_screen();
            draw_glyph_cells(actual, 8 * c.column, c.y, characters, glyphs, colour);
            GraphicsScreen expected = patterned_screen();
            for (int k = 0; k < c.count; ++k) {
                // The single-cell routine is the reference here; the test above checks it against
                // separate pixels.
                draw_glyph_cell(expected, 8 * (c.column + k), c.y, glyphs[characters[static_cast<std::size_t>(k)]],
                                colour);
            }
            EXPECT_EQ(actual.planes, expected.planes) << c.column << "," << c.y << " x " << c.count << " in "
                                                      << int{colour} << ": " << first_difference(actual, expected);
        }
    }
}

// Rows 16 to 463 move to 0 to 447, rows 448 to 463 are then blanked, and rows 464 to 479 stay.
// Blanking has to come second, or the black rows would be moved up to 432 to 447.
TEST(Rows, BlankAndMoveUpKeepTheOtherRows)
{
    GraphicsScreen actual = patterned_screen();
    move_pixel_rows_up(actual, 16, 463, 16);
    blank_pixel_rows(actual, 448, 463);
    const GraphicsScreen original = patterned_screen();
    for (int y = 0; y < screen_height_px; ++y) {
        for (int x = 0; x < screen_width_px; ++x) {
            const uint8_t expected = y < 448 ? pixel_at(original, x, y + 16) : y < 464 ? 0 : pixel_at(original, x, y);
            ASSERT_EQ(pixel_at(actual, x, y), expected) << x << "," << y;
        }
    }
}

// A write replaces eight pixels' bits in the selected planes and leaves the other planes alone.
// With only plane 0 selected, 0x0A turns into 0x0B where the written bit is 1 and stays 0x0A where
// it is 0.
TEST(Planes, WritePlaneByteObeysTheSelection)
{
    GraphicsScreen screen;
    fill_screen(screen, 0x0A);
    select_planes(screen, 1);
    write_plane_byte(screen, 0, 0x0F); // 193, 15: bit 0 set on x 4..7, cleared on 0..3
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(pixel_at(screen, x, 0), x < 4 ? 0x0A : 0x0B) << x;
    }
    select_planes(screen, 8 | 4);
    // Offset 80 * 3 + 79 is the last byte of row 3, x 632 to 639. Plane 1 is not selected and
    // keeps its 2: x 632 gains both 8 and 4 and becomes 0x0E, while x 633 loses its 8 and becomes
    // 0x02.
    write_plane_byte(screen, 80 * 3 + 79, 0x80);
    EXPECT_EQ(pixel_at(screen, 632, 3), 0x0E);
    EXPECT_EQ(pixel_at(screen, 633, 3), 0x02);
    select_planes(screen, 16); // selects nothing
    write_plane_byte(screen, 5, 0xFF);
    EXPECT_EQ(pixel_at(screen, 40, 0), 0x0A);
    try {
        // The first offset past a plane. It is refused even though no plane is selected at this
        // point.
        write_plane_byte(screen, plane_size_bytes, 0);
        ADD_FAILURE();
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 5);
    }
}

// A host shows only the rows whose write count moved: every operation that
// changes a row must count it.
TEST(GraphicsScreen, EveryWriteCountsTheRowsItChanges)
{
    // A 7 by 7 block captured around a circle centred on 20, 20, made once for the put_block_xor
    // case.
    const std::vector<int16_t> marker = [] {
        GraphicsScreen s;
        draw_circle(s, 20, 20, 3, 12);
        std::vector<int16_t> storage(101);
        capture_block(s, 17, 17, 23, 23, storage);
        return storage;
    }();
    // Input for the map decoder: 128 zero bytes, then 3000 bytes in which each seventh has both
    // top bits set and the others stay below 0xC0. The last case passes only 100 of those bytes,
    // so that decoding stops early.
    std::vector<uint8_t> picture(128, 0);
    for (int k = 0; k < 3000; ++k) {
        picture.push_back(static_cast<uint8_t>(k % 7 == 0 ? 0xC0 | (k % 64) : k % 191));
    }
    const std::vector<uint8_t> text = {'Z', 'A', 'R', 'V', ' ', 'Q', 'U', 'I', 'Z', '!'};
    struct Case {
        const char* name;
        // std::function lets lambdas that capture the marker, text or picture share one table with
        // those that capture nothing.
        std::function<void(GraphicsScreen&)> write;
    };
    const Case cases[] = {
        {"set_pixel", [](GraphicsScreen& s) { set_pixel(s, 5, 300, 9); }},
        {"a horizontal line", [](GraphicsScreen& s) { draw_line(s, 1, 260, 640, 260, 3); }},
        {"a vertical line", [](GraphicsScreen& s) { draw_line(s, 100, 0, 100, 440, 5); }},
        {"a slanted line", [](GraphicsScreen& s) { draw_line(s, 10, 10, 200, 90, 6); }},
        {"a circle", [](GraphicsScreen& s) { draw_circle(s, 320, 220, 3, 12); }},
        {"fill_screen", [](GraphicsScreen& s) { fill_screen(s, 0); }},
        {"put_block_xor", [&](GraphicsScreen& s) { put_block_xor(s, 401, 63, marker); }},
        {"write_plane_byte", [](GraphicsScreen& s) { write_plane_byte(s, 80 * 77 + 79, 0x5A); }},
        {"write_plane_run", [](GraphicsScreen& s) { write_plane_run(s, 80 * 100 + 70, 0xFF, 200); }},
        {"blank_pixel_rows", [](GraphicsScreen& s) { blank_pixel_rows(s, 32, 63); }},
        {"move_pixel_rows_up", [](GraphicsScreen& s) { move_pixel_rows_up(s, 16, 463, 16); }},
        {"draw_glyph_cell", [](GraphicsScreen& s) { draw_glyph_cell(s, 8, 32, cp437_glyphs['A'], 14); }},
        {"draw_glyph_cell off the byte grid",
         [](GraphicsScreen& s) { draw_glyph_cell(s, 3, 40, cp437_glyphs['B'], 2); }},
        {"draw_glyph_cells", [&](GraphicsScreen& s) { draw_glyph_cells(s, 16, 176, text, cp437_glyphs, 15); }},
        {"a map picture", [&](GraphicsScreen& s) { decode_map_picture(s, picture); }},
        {"a map picture that ends in a row",
         [&](GraphicsScreen& s) { decode_map_picture(s, std::span<const uint8_t>(picture).first(128 + 100)); }},
    };
    for (const Case& c : cases) {
        GraphicsScreen screen = patterned_screen();
        // The copy takes the write counts along with the planes, so both can be compared after the
        // write.
        const GraphicsScreen before = screen;
        c.write(screen);
        for (int y = 0; y < screen_height_px; ++y) {
            bool changed = false;
            for (std::size_t p = 0; p < 4; ++p) {
                // Compares one pixel row of one plane; a row counts as changed when it differs in
                // at least one of the four.
                changed = changed || std::memcmp(&screen.planes[p][plane_offset(0, y)],
                                                 &before.planes[p][plane_offset(0, y)], plane_line_bytes) != 0;
            }
            const auto row = static_cast<std::size_t>(y);
            // The check goes one way only: a changed row must have a new count, but a row counted
            // without a change is accepted, because it costs a host extra work and never a stale
            // picture.
            if (changed) {
                EXPECT_NE(screen.row_writes[row], before.row_writes[row]) << c.name << ": row " << y;
            }
        }
    }
}

} // namespace
} // namespace zarv
