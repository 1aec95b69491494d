// The map picture loader. Every decoded byte is stored into the plane selected
// for it, line by line and plane by plane, with no picture buffer.
#include "maps/picture_loader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Stores `value` at at[0, count), count 0 to 63, and nowhere else: bytes
// past the run stay as they were when the data end early. A single byte, the
// most common code (a literal or a run of one), is one store; longer runs
// take stores of one width that overlap within the run, so that the only
// branches are on the length's class.
inline void fill_run(uint8_t* at, uint8_t value, int32_t count)
{
    if (count == 1) {
        at[0] = value;
        return;
    }
    const uint64_t eight = value * 0x0101010101010101ULL;
    if (static_cast<uint32_t>(count - 2) < 3) {
        const auto two = static_cast<uint16_t>(eight);
        std::memcpy(at, &two, sizeof two);
        std::memcpy(at + count - 2, &two, sizeof two);
        return;
    }
    if (count <= 16) {
        if (count == 0) {
            return;
        }
        const auto four = static_cast<uint32_t>(eight);
        const int32_t last = count - 4;
        for (const int32_t from : {0, std::min(4, last), std::min(8, last), last}) {
            std::memcpy(at + from, &four, sizeof four);
        }
        return;
    }
    const uint64_t sixteen[2] = {eight, eight};
    const int32_t last = count - 16;
    for (const int32_t from : {0, std::min(16, last), std::min(32, last), last}) {
        std::memcpy(at + from, sixteen, sizeof sixteen);
    }
}

// Where the next decoded bytes go: a plane line of the screen. A run that
// passes the end of a plane line goes on at the start of the next plane; past
// the fourth plane the rest is lost and the next code starts the next row.
class PlaneLines {
public:
    explicit PlaneLines(GraphicsScreen& screen) : screen_(screen), line_(screen.planes[0].data()) {}

    // Stores `count` (0 to 63) bytes of `value`; false once the last row is complete.
    [[gnu::always_inline]] bool put(uint8_t value, int32_t count)
    {
        const int32_t room = plane_line_bytes - done_;
        if (count < room) {
            fill_run(line_ + done_, value, count);
            done_ += count;
            return true;
        }
        fill_run(line_ + done_, value, room);
        return next_line(value, count - room);
    }

private:
    bool next_line(uint8_t value, int32_t carried)
    {
        if (plane_ < 3) {
            ++plane_;
            line_ = screen_.planes[plane_].data() + row_offset_;
            fill_run(line_, value, carried);
            done_ = carried;
            return true;
        }
        row_offset_ += plane_line_bytes;
        if (row_offset_ == static_cast<std::size_t>(plane_size_bytes)) {
            return false;
        }
        plane_ = 0;
        line_ = screen_.planes[0].data() + row_offset_;
        done_ = 0;
        return true;
    }

    GraphicsScreen& screen_;
    uint8_t* line_ = nullptr;
    int32_t done_ = 0;
    std::size_t plane_ = 0;
    std::size_t row_offset_ = 0;
};

// The 64 bytes from `block` read as codes, for each position whatever it
// holds: a code's count and value as if a code stood there, and bit i of the
// result set where byte i has a run code's mark (its top two bits set). The
// byte after the 64 is read too.
inline uint64_t read_block(const uint8_t* block, uint8_t (&counts)[64], uint8_t (&values)[64])
{
#if defined(__SSE2__)
    const __m128i top_two = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i low_six = _mm_set1_epi8(0x3F);
    const __m128i one = _mm_set1_epi8(1);
    uint64_t marked = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i + 1));
        const __m128i run = _mm_cmpeq_epi8(_mm_and_si128(bytes, top_two), top_two);
        const __m128i count =
            _mm_or_si128(_mm_and_si128(run, _mm_and_si128(bytes, low_six)), _mm_andnot_si128(run, one));
        const __m128i value = _mm_or_si128(_mm_and_si128(run, after), _mm_andnot_si128(run, bytes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(counts + 16 * i), count);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(values + 16 * i), value);
        marked |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(run))) << (16 * i);
    }
    return marked;
#else
    uint64_t marked = 0;
    for (int i = 0; i < 64; ++i) {
        const bool run = (block[i] & 0xC0) == 0xC0;
        counts[i] = run ? static_cast<uint8_t>(block[i] & 0x3F) : 1;
        values[i] = run ? block[i + 1] : block[i];
        marked |= static_cast<uint64_t>(run) << i;
    }
    return marked;
#endif
}

// Kept out of its callers: inlined into load_map_picture, beside the file
// handling, the decoding loop was compiled half as fast.
template <typename Source> [[gnu::noinline]] void decode(GraphicsScreen& screen, Source& source)
{
    PlaneLines out(screen);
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
    constexpr uint64_t odd_bits = 0xAAAAAAAAAAAAAAAAULL;
    for (;;) {
        // While more than 64 bytes are left, 64 at a time: where the codes
        // lie is found for all 64 at once, so that finding the next code
        // never waits on the byte of the last one. A marked byte that is a
        // code makes the next byte its value, whatever that holds, so of a
        // series of marked bytes that starts at a code every other one is a
        // code; the subtraction finds that for every series in one step. The
        // carry says that the block starts with the value of the last run
        // code before it.
        uint64_t carry = 0;
        while (limit - cursor > 64) {
            uint8_t counts[64];
            uint8_t values[64];
            const uint64_t marks = read_block(cursor, counts, values);
            const uint64_t starts = marks & ~carry;
            const uint64_t ends = (((starts << 1) | odd_bits) - starts) ^ odd_bits;
            const uint64_t taken = ends ^ (marks | carry);
            carry = (ends & marks) >> 63;
            for (uint64_t codes = ~taken; codes != 0; codes &= codes - 1) {
                const auto at = static_cast<std::size_t>(std::countr_zero(codes));
                if (!out.put(values[at], counts[at])) {
                    return;
                }
            }
            cursor += 64;
        }
        cursor += carry; // that value was stored with its code
        // The last bytes of a read, a code at a time.
        const int code = next();
        if (code < 0) {
            return;
        }
        uint8_t value = static_cast<uint8_t>(code);
        int32_t count = 1;
        if ((code & 0xC0) == 0xC0) {
            const int run_value = next();
            if (run_value < 0) {
                return;
            }
            count = code & 0x3F;
            value = static_cast<uint8_t>(run_value);
        }
        if (!out.put(value, count)) {
            return;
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
