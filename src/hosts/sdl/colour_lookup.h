// The window's colours of palette indices: the one conversion that every
// frame runs for each changed pixel, done the fastest way this processor has.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zarv {

// The ways to look up sixteen colours: one pixel at a time; sixteen at once
// by a byte shuffle (SSSE3); sixteen by one permutation of a 64-byte
// register (AVX-512).
enum class ColourWay : uint8_t { plain, shuffle, permute };

const char* colour_way_name(ColourWay way);

// The ways this processor can run, the plain one first.
std::vector<ColourWay> colour_ways_here();

// The colours of `count` palette indices (each below 16), 4 bytes a pixel.
void colours_of(ColourWay way, const uint8_t* indices, uint32_t* out, int count,
                const std::array<uint32_t, 16>& colours);

// The same, the fastest way this processor has (chosen once).
void colours_of(const uint8_t* indices, uint32_t* out, int count, const std::array<uint32_t, 16>& colours);

} // namespace zarv
