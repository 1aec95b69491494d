// The map picture loader: decodes a run-length encoded 640 x 480 picture of
// four bit planes straight into the graphics screen's plane view.
#pragma once

#include <cstdint>
#include <span>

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

// The decoding stores each run with stores of 16, 32 or 64 bytes, the widest
// the processor has; the tests hold every width it has against the reference.
int widest_run_store_bytes();
void decode_map_picture(GraphicsScreen& screen, std::span<const uint8_t> file_bytes, int store_bytes);

} // namespace zarv
