/*
 * Checks the table of 256 character shapes by their bits, without drawing them on a screen. A
 * glyph is a run of row bytes from top to bottom, with the leftmost pixel in the top bit. The
 * tests ask that no two visible characters look alike, that line characters touch exactly the cell
 * edges where they must meet a neighbour, and that blocks and shades fill the right share of the
 * cell.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/font.h"

namespace zarv {
namespace {

bool is_blank(const Glyph& glyph)
{
    for (const uint8_t row : glyph) {
        if (row != 0) {
            return false;
        }
    }
    return true;
}

// The glyph is the map's key, so a second code with the same shape fails to insert, and the entry
// found tells which earlier code it copies. Codes 0x00, 0x20 and 0xFF must be blank and are kept
// out of the map, since they would clash with each other.
TEST(Font, EveryNonBlankCodeHasItsOwnGlyph)
{
    std::map<Glyph, int> seen;
    for (int code = 0; code < 256; ++code) {
        const Glyph& glyph = cp437_glyphs[static_cast<std::size_t>(code)];
        const bool blank_code = code == 0x00 || code == 0x20 || code == 0xFF;
        EXPECT_EQ(is_blank(glyph), blank_code) << "code " << code;
        if (!blank_code) {
            const auto [it, fresh] = seen.emplace(glyph, code);
            EXPECT_TRUE(fresh) << "code " << code << " looks like code " << it->second;
        }
    }
}

// Which cell edges a box-drawing character joins: up, down, left, right.
struct BoxCase {
    uint8_t code;
    bool up, down, left, right;
};

// Both answers are checked: a joined edge needs at least one lit pixel and an unjoined edge must
// have none. For 0xDA, which joins down and right, the first row and the left column must be
// empty, the last row and the right column not.
TEST(Font, BoxDrawingCharactersReachTheEdgesTheyJoin)
{
    // clang-format off
    const BoxCase cases[] = {
        {0xB3, true, true, false, false},  {0xC4, false, false, true, true},  {0xDA, false, true, false, true},
        {0xBF, false, true, true, false},  {0xC0, true, false, false, true},  {0xD9, true, false, true, false},
        {0xC5, true, true, true, true},    {0xC3, true, true, false, true},   {0xB4, true, true, true, false},
        {0xC2, false, true, true, true},   {0xC1, true, false, true, true},   {0xBA, true, true, false, false},
        {0xCD, false, false, true, true},  {0xC9, false, true, false, true},  {0xBB, false, true, true, false},
        {0xC8, true, false, false, true},  {0xBC, true, false, true, false},  {0xCE, true, true, true, true},
        {0xD5, false, true, false, true},  {0xB8, false, true, true, false},  {0xD6, false, true, false, true},
        {0xB7, false, true, true, false},
    };
    // clang-format on
    for (const BoxCase& c : cases) {
        const Glyph& g = cp437_glyphs[c.code];
        uint8_t left_column = 0;
        uint8_t right_column = 0;
        for (const uint8_t row : g) {
            // Gathers the leftmost pixel, bit 7, over all rows; the line below does the same for
            // the rightmost, bit 0. One lit row is enough to make the result non-zero.
            left_column = static_cast<uint8_t>(left_column | (row & 0x80));
            right_column = static_cast<uint8_t>(right_column | (row & 0x01));
        }
        EXPECT_EQ(g.front() != 0, c.up) << std::hex << int{c.code};
        EXPECT_EQ(g.back() != 0, c.down) << std::hex << int{c.code};
        EXPECT_EQ(left_column != 0, c.left) << std::hex << int{c.code};
        EXPECT_EQ(right_column != 0, c.right) << std::hex << int{c.code};
    }
}

int lit_pixels(const Glyph& glyph)
{
    int count = 0;
    for (const uint8_t row : glyph) {
        for (int bit = 0; bit < glyph_width_px; ++bit) {
            // Bits are counted from the right, which makes no difference to the sum.
            count += (row >> bit) & 1;
        }
    }
    return count;
}

TEST(Font, BlocksFillTheirPartsOfTheCellAndShadesDarkenInTurn)
{
    // The farewell screen is built of these: the whole block, the halves, the shades.
    struct BlockCase {
        uint8_t code;
        uint8_t top_rows;    // rows 0-6
        uint8_t bottom_rows; // rows 8-15; the VGA font draws row 7 of the upper half empty
    };
    // In a row byte 0xF0 is the left half and 0x0F the right half, so 0xDD and 0xDE have equal top
    // and bottom parts, while 0xDC and 0xDF have one part empty.
    const BlockCase blocks[] = {
        {0xDB, 0xFF, 0xFF}, {0xDC, 0x00, 0xFF}, {0xDD, 0xF0, 0xF0}, {0xDE, 0x0F, 0x0F}, {0xDF, 0xFF, 0x00}};
    for (const BlockCase& c : blocks) {
        const Glyph& g = cp437_glyphs[c.code];
        for (int row = 0; row < glyph_height_px; ++row) {
            if (row != 7) {
                EXPECT_EQ(g[static_cast<std::size_t>(row)], row < 7 ? c.top_rows : c.bottom_rows)
                    << std::hex << int{c.code} << " row " << std::dec << row;
            }
        }
    }
    // A cell has 8 * 16 = 128 pixels, so the three shades must light exactly 32, 64 and 96 of
    // them.
    const int cell = glyph_width_px * glyph_height_px;
    EXPECT_EQ(lit_pixels(cp437_glyphs[0xB0]), cell / 4);
    EXPECT_EQ(lit_pixels(cp437_glyphs[0xB1]), cell / 2);
    EXPECT_EQ(lit_pixels(cp437_glyphs[0xB2]), cell * 3 / 4);
}

} // namespace
} // namespace zarv
