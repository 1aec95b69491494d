// The 640 x 480, 16-colour graphics screen, held as the PC held it: four bit
// planes, with the pixel view (one palette index per pixel) computed on them.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/errors.h"
#include "platform/quiz_facts.h"

namespace zarv {

inline constexpr int16_t screen_width_px = facts::screen_width_px;
inline constexpr int16_t screen_height_px = facts::screen_height_px;
inline constexpr int32_t plane_line_bytes = 80;
inline constexpr int32_t plane_size_bytes = plane_line_bytes * screen_height_px;
inline constexpr int32_t screen_pixel_count = screen_width_px * screen_height_px;

using Plane = std::array<uint8_t, plane_size_bytes>;

struct GraphicsScreen {
    // Plane p holds bit p of every pixel's palette index: pixel (x, y) is bit
    // 7 - x % 8 of byte y * 80 + x / 8, so the leftmost pixel of a byte is its top bit.
    std::array<Plane, 4> planes{};
    // Bits 0 to 3 select planes 0 to 3 for write_plane_byte; higher bits select nothing.
    uint8_t plane_mask = 15;
    // How often each pixel row has been written to: a host that shows the
    // screen compares these counts with the ones it last saw, and looks at
    // the pixels of the rows whose count moved only. Every operation that
    // writes to the planes counts the rows it writes (note_rows_written).
    std::array<uint32_t, screen_height_px> row_writes{};
};

// Counts a write to pixel rows [first_y, last_y]; rows off the screen are skipped.
inline void note_rows_written(GraphicsScreen& screen, int first_y, int last_y)
{
    for (int y = first_y < 0 ? 0 : first_y; y <= last_y && y < screen_height_px; ++y) {
        ++screen.row_writes[static_cast<std::size_t>(y)];
    }
}

inline std::size_t plane_offset(int x, int y)
{
    return static_cast<std::size_t>(y * plane_line_bytes + x / 8);
}

// The palette index of pixel (x, y), which must lie on the screen.
inline uint8_t pixel_at(const GraphicsScreen& screen, int x, int y)
{
    const std::size_t offset = plane_offset(x, y);
    const unsigned shift = 7 - static_cast<unsigned>(x % 8);
    unsigned colour = 0;
    for (unsigned p = 0; p < 4; ++p) {
        colour |= ((screen.planes[p][offset] >> shift) & 1U) << p;
    }
    return static_cast<uint8_t>(colour);
}

// Sets pixel (x, y) to `colour` (0 to 15) in all four planes; a point off the screen is skipped.
inline void set_pixel(GraphicsScreen& screen, int x, int y, uint8_t colour)
{
    if (x < 0 || x >= screen_width_px || y < 0 || y >= screen_height_px) {
        return;
    }
    const std::size_t offset = plane_offset(x, y);
    const auto bit = static_cast<uint8_t>(0x80U >> (x % 8));
    ++screen.row_writes[static_cast<std::size_t>(y)];
    for (unsigned p = 0; p < 4; ++p) {
        uint8_t& byte = screen.planes[p][offset];
        byte = ((colour >> p) & 1U) != 0 ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
    }
}

// The pixel view of the whole screen: `out` (screen_pixel_count bytes) gets
// the palette index of every pixel, row by row.
void read_pixels(const GraphicsScreen& screen, std::span<uint8_t> out);

// The same of pixel rows [first_y, last_y] alone, from the start of `out`.
void read_pixel_rows(const GraphicsScreen& screen, int first_y, int last_y, std::span<uint8_t> out);

// Every pixel takes `colour`.
void fill_screen(GraphicsScreen& screen, uint8_t colour);

// Both end points included; points off the screen are skipped.
void draw_line(GraphicsScreen& screen, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);

// The midpoint circle around (cx, cy); the radius is rounded to an integer.
void draw_circle(GraphicsScreen& screen, int16_t cx, int16_t cy, double radius, uint8_t colour);

// Storage words of a block image: the width in bits, the height, then the
// rows, four plane rows each, byte by byte with the low byte of a word first.
using BlockStorage = std::span<int16_t>;
using ConstBlockStorage = std::span<const int16_t>;

std::size_t block_image_bytes(int width, int height);

// Raises 5 when the storage is smaller than the block image.
void capture_block(const GraphicsScreen& screen, int16_t x1, int16_t y1, int16_t x2, int16_t y2, BlockStorage storage);

// XORs the block onto the screen with its top-left corner at (x, y); raises 5,
// drawing nothing, when the block does not lie wholly on the screen.
void put_block_xor(GraphicsScreen& screen, int16_t x, int16_t y, ConstBlockStorage storage);

void select_planes(GraphicsScreen& screen, int16_t mask);

// Stores `value` at `offset` of every selected plane. Raises 5 for an offset
// outside the plane.
inline void write_plane_byte(GraphicsScreen& screen, int32_t offset, uint8_t value);

// The same as write_plane_byte of `value` at `count` consecutive offsets from
// `offset`, with the selection read once.
inline void write_plane_run(GraphicsScreen& screen, int32_t offset, uint8_t value, int32_t count);

// Fills pixel rows [first_y, last_y] with colour 0.
void blank_pixel_rows(GraphicsScreen& screen, int first_y, int last_y);

// Moves pixel rows [first_y, last_y] up by `distance` rows.
void move_pixel_rows_up(GraphicsScreen& screen, int first_y, int last_y, int distance);

// Paints an 8 x 16 character cell whose top-left pixel is (x, y): set glyph
// pixels take `colour`, all others become 0. The cell must lie on the screen.
void draw_glyph_cell(GraphicsScreen& screen, int x, int y, const std::array<uint8_t, 16>& glyph, uint8_t colour);

// Paints a row of cells from (x, y) rightwards as draw_glyph_cell does, cell k
// with glyphs[characters[k]]; x is a multiple of 8 and the whole row lies on
// the screen. Eight cells side by side are one word of each plane row, so a
// row of text takes an eighth of the stores that cells one by one take.
void draw_glyph_cells(GraphicsScreen& screen, int x, int y, std::span<const uint8_t> characters,
                      const std::array<std::array<uint8_t, 16>, 256>& glyphs, uint8_t colour);

inline void write_plane_run(GraphicsScreen& screen, int32_t offset, uint8_t value, int32_t count)
{
    if (offset < 0 || count < 0 || offset > plane_size_bytes - count) {
        raise_error(ErrorCode::illegal_function_call);
    }
    if (count > 0) {
        note_rows_written(screen, offset / plane_line_bytes, (offset + count - 1) / plane_line_bytes);
    }
    for (unsigned p = 0; p < 4; ++p) {
        if (((screen.plane_mask >> p) & 1U) != 0) {
            std::memset(screen.planes[p].data() + offset, value, static_cast<std::size_t>(count));
        }
    }
}

inline void write_plane_byte(GraphicsScreen& screen, int32_t offset, uint8_t value)
{
    write_plane_run(screen, offset, value, 1);
}

} // namespace zarv
