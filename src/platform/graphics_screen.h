// The 640 x 480, 16-colour graphics screen: one palette index per pixel, with
// the four bit planes as a view on the same pixels.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/errors.h"

namespace zarv {

inline constexpr int16_t screen_width_px = 640;
inline constexpr int16_t screen_height_px = 480;
inline constexpr int32_t plane_line_bytes = 80;
inline constexpr int32_t plane_size_bytes = plane_line_bytes * screen_height_px;

struct GraphicsScreen {
    std::array<uint8_t, screen_width_px * screen_height_px> pixels{};
    // Bits 0 to 3 select planes 0 to 3 for write_plane_byte; higher bits select nothing.
    uint8_t plane_mask = 15;
};

inline uint8_t pixel_at(const GraphicsScreen& screen, int x, int y)
{
    return screen.pixels[static_cast<std::size_t>(y * screen_width_px + x)];
}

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

// Sets bit p of the eight pixels at `offset` from `value`, in every selected plane p.
// Raises 5 for an offset outside the plane.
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

// Plane writes are the picture loader's inner loop: they live here so that it
// can inline them. Eight pixels are handled at once as one 64-bit word.

// Entry v holds, in the byte of pixel i, bit (7 - i) of v.
inline constexpr std::array<uint64_t, 256> plane_expansion = [] {
    std::array<uint64_t, 256> table{};
    for (unsigned v = 0; v < 256; ++v) {
        for (unsigned i = 0; i < 8; ++i) {
            const unsigned byte = std::endian::native == std::endian::little ? i : 7 - i;
            table[v] |= static_cast<uint64_t>((v >> (7 - i)) & 1) << (8 * byte);
        }
    }
    return table;
}();

inline constexpr uint64_t ones_per_byte = 0x0101010101010101ULL;

inline void write_plane_run(GraphicsScreen& screen, int32_t offset, uint8_t value, int32_t count)
{
    if (offset < 0 || count < 0 || offset > plane_size_bytes - count) {
        raise_error(ErrorCode::illegal_function_call);
    }
    const auto planes = static_cast<uint64_t>(screen.plane_mask & 15);
    if (planes == 0) {
        return;
    }
    const uint64_t keep = ~(planes * ones_per_byte);
    const uint64_t set = plane_expansion[value] * planes;
    uint8_t* eight = screen.pixels.data() + static_cast<std::ptrdiff_t>(offset) * 8;
    for (int32_t i = 0; i < count; ++i, eight += 8) {
        uint64_t word = 0;
        std::memcpy(&word, eight, sizeof word);
        word = (word & keep) | set;
        std::memcpy(eight, &word, sizeof word);
    }
}

inline void write_plane_byte(GraphicsScreen& screen, int32_t offset, uint8_t value)
{
    write_plane_run(screen, offset, value, 1);
}

} // namespace zarv
