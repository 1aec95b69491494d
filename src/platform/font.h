// The 8 x 16 glyphs of the code page 437 character set: one byte a pixel row,
// bit 7 for the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace zarv {

inline constexpr int glyph_width_px = 8;
inline constexpr int glyph_height_px = 16;

using Glyph = std::array<uint8_t, glyph_height_px>;

extern const std::array<Glyph, 256> cp437_glyphs;

} // namespace zarv
