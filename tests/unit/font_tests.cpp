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
            left_column = static_cast<uint8_t>(left_column | (row & 0x80));
            right_column = static_cast<uint8_t>(right_column | (row & 0x01));
        }
        EXPECT_EQ(g.front() != 0, c.up) << std::hex << int{c.code};
        EXPECT_EQ(g.back() != 0, c.down) << std::hex << int{c.code};
        EXPECT_EQ(left_column != 0, c.left) << std::hex << int{c.code};
        EXPECT_EQ(right_column != 0, c.right) << std::hex << int{c.code};
    }
    // The blocks fill their parts of the cell.
    for (const uint8_t row : cp437_glyphs[0xDB]) {
        EXPECT_EQ(row, 0xFF);
    }
}

} // namespace
} // namespace zarv
