// The map picture loader. Every decoded byte is stored into the plane selected
// for it, line by line and plane by plane, with no picture buffer.
#include "maps/picture_loader.h"

#include <array>
#include <cstring>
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

// Stores `value` at at[0, count) and nowhere else: bytes past the run may be
// left as they were when the data end early.
inline void fill_run(uint8_t* at, uint8_t value, int32_t count)
{
    if (static_cast<uint32_t>(count - 1) < 4) {
        // One to four bytes, the most common codes (literals among them),
        // take no branch on their length: stores at the first and last byte
        // and the ones next to them within the run.
        const int32_t last = count - 1;
        const int32_t step = last > 0 ? 1 : 0;
        at[0] = value;
        at[step] = value;
        at[last - step] = value;
        at[last] = value;
        return;
    }
    // Longer runs as overlapping words of the value, the last one ending at the run's end.
    const uint64_t eight = value * 0x0101010101010101ULL;
    if (count >= 8) {
        for (int32_t i = 0; i < count - 8; i += 8) {
            std::memcpy(at + i, &eight, sizeof eight);
        }
        std::memcpy(at + count - 8, &eight, sizeof eight);
    } else if (count > 0) {
        const auto four = static_cast<uint32_t>(eight);
        std::memcpy(at, &four, sizeof four);
        std::memcpy(at + count - 4, &four, sizeof four);
    }
}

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
        // A run that passes the end of a plane line goes on at the start of
        // the next plane; past the fourth plane the rest is lost.
        int32_t carried = 0;
        uint8_t carried_value = 0;
        for (const int plane : {0, 1, 2, 3}) {
            uint8_t* const line = screen.planes[static_cast<std::size_t>(plane)].data() + plane_offset(0, y);
            fill_run(line, carried_value, carried);
            int32_t done = carried;
            carried = 0;
            // Whether the line is finished is asked only before a new code byte.
            while (done < plane_line_bytes) {
                int32_t count = 1;
                uint8_t value = 0;
                if (limit - cursor >= 2) {
                    // Literal or run without a branch: which of the two a
                    // code is follows no pattern a predictor could learn.
                    const uint32_t code = cursor[0];
                    const uint32_t run = (code + 0x40) >> 8;
                    const uint32_t run_mask = 0 - run;
                    count = static_cast<int32_t>(((code & 0x3F) & run_mask) | (1 & ~run_mask));
                    value = static_cast<uint8_t>((cursor[1] & run_mask) | (code & ~run_mask));
                    cursor += 1 + run;
                } else {
                    const int code = next();
                    if (code < 0) {
                        return;
                    }
                    value = static_cast<uint8_t>(code);
                    if ((code & 0xC0) == 0xC0) {
                        const int run_value = next();
                        if (run_value < 0) {
                            return;
                        }
                        count = code & 0x3F;
                        value = static_cast<uint8_t>(run_value);
                    }
                }
                const int32_t room = plane_line_bytes - done;
                if (count > room) {
                    carried = count - room;
                    carried_value = value;
                    count = room;
                }
                fill_run(line + done, value, count);
                done += count;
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
