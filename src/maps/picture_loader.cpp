// The map picture loader. Every decoded byte goes through select_planes and
// write_plane_byte, line by line and plane by plane, with no picture buffer.
#include "maps/picture_loader.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace zarv {

namespace {

// The file's bytes, a read buffer at a time.
class FileBytes {
public:
    explicit FileBytes(ByteSource& file) : file_(file), buffer_(picture_read_buffer_bytes) {}
    std::span<const uint8_t> refill() { return {buffer_.data(), file_.read(buffer_)}; }

private:
    ByteSource& file_;
    std::vector<uint8_t> buffer_;
};

class MemoryBytes {
public:
    explicit MemoryBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    std::span<const uint8_t> refill() { return std::exchange(bytes_, {}); }

private:
    std::span<const uint8_t> bytes_;
};

// Kept out of its callers: inlined into load_map_picture, beside the file
// handling, the decoding loop was compiled half as fast.
template <typename Source> [[gnu::noinline]] void decode(GraphicsScreen& screen, Source& source)
{
    // The read position stays in locals, so the pixel stores cannot alias it.
    const uint8_t* cursor = nullptr;
    const uint8_t* limit = nullptr;
    // The next byte, or -1 when none is left.
    auto next = [&]() -> int {
        if (cursor == limit) {
            const std::span<const uint8_t> block = source.refill();
            if (block.empty()) {
                return -1;
            }
            cursor = block.data();
            limit = block.data() + block.size();
        }
        return *cursor++;
    };
    for (int32_t y = 0; y < screen_height_px; ++y) {
        const int32_t start = plane_line_bytes * y;
        const int32_t end = start + plane_line_bytes;
        int32_t offset = start;
        int16_t mask = 1;
        select_planes(screen, mask);
        // A run that passes the end of a plane line goes on in the next plane;
        // past the fourth plane the mask selects none and the rest is lost.
        auto put = [&](uint8_t value, int32_t count) {
            while (count > 0) {
                const int32_t chunk = std::min(count, end - offset);
                write_plane_run(screen, offset, value, chunk);
                offset += chunk;
                count -= chunk;
                if (offset == end) {
                    offset = start;
                    mask = static_cast<int16_t>(mask * 2);
                    select_planes(screen, mask);
                }
            }
        };
        // Whether the line is finished is asked only before a new code byte.
        while (mask <= 8) {
            const int code = next();
            if (code < 0) {
                return;
            }
            if ((code & 0xC0) == 0xC0) {
                const int value = next();
                if (value < 0) {
                    return;
                }
                put(static_cast<uint8_t>(value), code & 0x3F);
            } else {
                put(static_cast<uint8_t>(code), 1);
            }
        }
    }
}

} // namespace

void load_map_picture(Machine& machine, const Text& file_name)
{
    set_screen_mode(machine.console, ScreenMode::graphics);
    const std::unique_ptr<ByteSource> file = open_file(machine.files, file_name);
    file->seek(picture_header_bytes);
    FileBytes bytes(*file);
    decode(machine.console.graphics, bytes);
    select_planes(machine.console.graphics, 15);
}

void decode_map_picture(GraphicsScreen& screen, std::span<const uint8_t> file_bytes)
{
    MemoryBytes bytes(file_bytes.size() > picture_header_bytes ? file_bytes.subspan(picture_header_bytes)
                                                               : std::span<const uint8_t>{});
    decode(screen, bytes);
    select_planes(screen, 15);
}

} // namespace zarv
