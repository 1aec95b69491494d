#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/console.h"
#include "platform/errors.h"
#include "support/test_support.h"

namespace zarv {
namespace {

using Offsets = std::set<std::pair<int, int>>;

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
        GraphicsScreen screen;
        draw_circle(screen, 320, 220, r, 12);
        EXPECT_EQ(lit_offsets(screen, 320, 220), expected[r]) << "radius " << r;
    }
}

TEST(Circle, IsClippedAtTheEdges)
{
    GraphicsScreen screen;
    draw_circle(screen, 0, 0, 3, 9);
    EXPECT_EQ(lit_offsets(screen, 0, 0), (Offsets{{0, 3}, {3, 0}, {1, 3}, {3, 1}, {2, 2}}));
}

TEST(Block, TheMarkerCapturedFromThreeCircles)
{
    Console console;
    set_screen_mode(console, ScreenMode::graphics);
    set_colour(console, 12);
    for (const double r : {1.0, 2.0, 3.0}) {
        draw_circle(console, 320, 220, r);
    }
    std::array<int16_t, 101> storage{};
    capture_block(console.graphics, 323, 223, 317, 217, storage);
    EXPECT_EQ(storage[0], 7);
    EXPECT_EQ(storage[1], 7);
    const uint8_t rows[7] = {0x38, 0x7C, 0xD6, 0xEE, 0xD6, 0x7C, 0x38};
    std::vector<uint8_t> bytes;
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
    EXPECT_EQ(storage[0], 0);
}

TEST(Block, XorTwiceRestoresAndAnUnfitPutDrawsNothing)
{
    GraphicsScreen screen;
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) {
        screen.pixels[i] = static_cast<uint8_t>((i * 7) % 16);
    }
    const GraphicsScreen original = screen;
    std::array<int16_t, 101> block{};
    draw_circle(screen, 100, 100, 3, 12);
    capture_block(screen, 97, 97, 103, 103, block);
    screen = original;

    put_block_xor(screen, 633, 473, block);
    EXPECT_NE(screen.pixels, original.pixels);
    put_block_xor(screen, 633, 473, block);
    EXPECT_EQ(screen.pixels, original.pixels);

    for (const auto& [x, y] : {std::pair{634, 100}, std::pair{-1, 100}, std::pair{100, 474}, std::pair{0, -1}}) {
        try {
            put_block_xor(screen, static_cast<int16_t>(x), static_cast<int16_t>(y), block);
            ADD_FAILURE() << x << "," << y;
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), 5);
        }
        EXPECT_EQ(screen.pixels, original.pixels);
    }
}

TEST(Block, XorCombinesColourIndices)
{
    GraphicsScreen screen;
    screen.pixels.fill(6);
    std::array<int16_t, 101> block{};
    GraphicsScreen source;
    draw_circle(source, 3, 3, 3, 12);
    capture_block(source, 0, 0, 6, 6, block);
    put_block_xor(screen, 10, 20, block);
    EXPECT_EQ(pixel_at(screen, 13, 20), 6 ^ 12); // top of the ring
    EXPECT_EQ(pixel_at(screen, 13, 23), 6);      // the centre stays
    EXPECT_EQ(pixel_at(screen, 10, 20), 6);      // the corner stays
}

TEST(Line, ClippingAndLengths)
{
    GraphicsScreen screen;
    draw_line(screen, 0, 100, 640, 100, 5);
    EXPECT_EQ(test::colour_counts(screen, 0, 100, 639, 100)[5], 640);
    GraphicsScreen before = screen;
    draw_line(screen, 640, 0, 640, 440, 5);
    EXPECT_EQ(screen.pixels, before.pixels);
    draw_line(screen, 310, 1, 310, 440, 4);
    EXPECT_EQ(test::colour_counts(screen, 310, 0, 310, 479)[4], 440);
    draw_line(screen, -5, -5, -5, 600, 7); // wholly off the screen
    draw_line(screen, 5, 700, 5, 479, 8);
    EXPECT_EQ(pixel_at(screen, 5, 479), 8);
    draw_line(screen, 0, 0, 3, 3, 9); // a slanted line, from end to end
    EXPECT_EQ(pixel_at(screen, 0, 0), 9);
    EXPECT_EQ(pixel_at(screen, 3, 3), 9);
}

TEST(Planes, WritePlaneByteObeysTheSelection)
{
    GraphicsScreen screen;
    screen.pixels.fill(0x0A);
    select_planes(screen, 1);
    write_plane_byte(screen, 0, 0x0F); // 193, 15: bit 0 set on x 4..7, cleared on 0..3
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(pixel_at(screen, x, 0), x < 4 ? 0x0A : 0x0B) << x;
    }
    select_planes(screen, 8 | 4);
    write_plane_byte(screen, 80 * 3 + 79, 0x80);
    EXPECT_EQ(pixel_at(screen, 632, 3), 0x0E);
    EXPECT_EQ(pixel_at(screen, 633, 3), 0x02);
    select_planes(screen, 16); // selects nothing
    write_plane_byte(screen, 5, 0xFF);
    EXPECT_EQ(pixel_at(screen, 40, 0), 0x0A);
    try {
        write_plane_byte(screen, plane_size_bytes, 0);
        ADD_FAILURE();
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 5);
    }
}

} // namespace
} // namespace zarv
