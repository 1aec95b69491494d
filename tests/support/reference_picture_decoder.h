// The map picture decoding in its plainest form, one byte at a time through
// select_planes and write_plane_byte: the loader must give the same screen on
// any input. The unit tests and the fuzz target both hold it against the loader.
#pragma once

#include <cstdint>
#include <span>

#include "maps/picture_loader.h"
#include "platform/graphics_screen.h"

namespace zarv::test {

inline void reference_decode(GraphicsScreen& screen, std::span<const uint8_t> file)
{
    std::size_t at = picture_header_bytes;
    auto next = [&]() -> int { return at < file.size() ? file[at++] : -1; };
    for (int32_t y = 0; y < screen_height_px; ++y) {
        const int32_t start = plane_line_bytes * y;
        int32_t offset = start;
        int16_t mask = 1;
        select_planes(screen, mask);
        auto put = [&](uint8_t value) {
            write_plane_byte(screen, offset, value);
            if (++offset == start + plane_line_bytes) {
                offset = start;
                mask = static_cast<int16_t>(mask * 2);
                select_planes(screen, mask);
            }
        };
        while (mask <= 8) {
            const int code = next();
            if (code < 0) {
                select_planes(screen, 15);
                return;
            }
            if ((code & 0xC0) == 0xC0) {
                const int value = next();
                if (value < 0) {
                    select_planes(screen, 15);
                    return;
                }
                for (int n = code & 0x3F; n > 0; --n) {
                    put(static_cast<uint8_t>(value));
                }
            } else {
                put(static_cast<uint8_t>(code));
            }
        }
    }
    select_planes(screen, 15);
}

} // namespace zarv::test
