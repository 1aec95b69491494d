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

// The plane bits of one plane: a data byte is spread to its eight pixels by
// the expansion table and stored as one word of eight pixel bytes.
struct PlaneBits {
    explicit PlaneBits(int plane) : plane_(plane), clear_(ones_per_byte << plane) {}
    uint64_t of(uint8_t value) const { return plane_expansion[value] << plane_; }
    int plane_ = 0;
    uint64_t clear_ = 0;
};

using Pair = uint64_t __attribute__((vector_size(16)));

// Stores the data byte whose bits are `set` at plane offsets [first, first +
// count) of a row. No word outside them is touched, not even to write it back
// unchanged: the next code's loads then never wait for this code's stores.
inline void store_run(uint8_t* row, const PlaneBits& bits, uint64_t set, int32_t first, int32_t count)
{
    uint8_t* eight = row + 8 * first;
    if (static_cast<uint32_t>(count - 1) < 4) {
        // One to four bytes, the most common codes, take no branch on their
        // length: four stores at first, last, and the ones next to them
        // within the run. All loads come before the stores, so a word stored
        // twice gets the same value twice.
        const int32_t last = count - 1;
        const int32_t step = last > 0 ? 1 : 0;
        uint8_t* const at[4] = {eight, eight + 8 * step, eight + 8 * (last - step), eight + 8 * last};
        uint64_t words[4];
        for (int i = 0; i < 4; ++i) {
            std::memcpy(&words[i], at[i], sizeof words[i]);
        }
        for (int i = 0; i < 4; ++i) {
            words[i] = (words[i] & ~bits.clear_) | set;
        }
        for (int i = 0; i < 4; ++i) {
            std::memcpy(at[i], &words[i], sizeof words[i]);
        }
        return;
    }
    for (; count >= 2; count -= 2, eight += 16) {
        Pair pixels{};
        std::memcpy(&pixels, eight, sizeof pixels);
        pixels = (pixels & ~bits.clear_) | set;
        std::memcpy(eight, &pixels, sizeof pixels);
    }
    if (count > 0) {
        uint64_t word = 0;
        std::memcpy(&word, eight, sizeof word);
        word = (word & ~bits.clear_) | set;
        std::memcpy(eight, &word, sizeof word);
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
    uint8_t* const pixels = screen.pixels.data();
    for (int32_t y = 0; y < screen_height_px; ++y) {
        uint8_t* const row = pixels + static_cast<std::ptrdiff_t>(y) * screen_width_px;
        // A run that passes the end of a plane line goes on at the start of
        // the next plane; past the fourth plane the rest is lost.
        int32_t carried = 0;
        uint8_t carried_value = 0;
        for (int plane = 0; plane < 4; ++plane) {
            select_planes(screen, static_cast<int16_t>(1 << plane));
            const PlaneBits bits(plane);
            store_run(row, bits, bits.of(carried_value), 0, carried);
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
                store_run(row, bits, bits.of(value), done, count);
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
