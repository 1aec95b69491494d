// The map picture loader: decodes a run-length encoded 640 x 480 picture of
// four bit planes straight into the graphics screen's plane view.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/machine.h"

namespace zarv {

inline constexpr std::size_t picture_header_bytes = 128;
inline constexpr std::size_t picture_read_buffer_bytes = 26000;

// Reads `file_name` from the machine's current directory onto the graphics
// screen the caller has prepared. The header is skipped unread; data that end
// early are no error. Afterwards all four planes are selected and the
// foreground colour is 15. Raises 53 for a missing file.
void load_map_picture(Machine& machine, const Text& file_name);

// The same decoding from bytes in memory (the whole file, header included).
void decode_map_picture(GraphicsScreen& screen, std::span<const uint8_t> file_bytes);

// The ways the decoding can run: each run stored with stores of 8 bytes
// without vector registers (the scalar form, which the page runs), of 16, 32
// or 64 bytes, or with 64 after the codes of several blocks are packed end to
// end.
// decode_ways lists those the processor has, plainest first; the pictures
// are loaded the last way, and the tests hold every way against the
// reference. A way the processor lacks is taken for the last.
enum class DecodeWay : uint8_t { scalar, stores_16, stores_32, stores_64, packed_64 };
std::vector<DecodeWay> decode_ways();
void decode_map_picture(GraphicsScreen& screen, std::span<const uint8_t> file_bytes, DecodeWay way);

} // namespace zarv
