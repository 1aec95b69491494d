// The map picture loader. Every decoded byte is stored into the plane selected
// for it, line by line and plane by plane, with no picture buffer.
#include "maps/picture_loader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>

// Where the processor has them, runs are stored 32 or 64 bytes a store:
// a third to a half less time for a map. The bit instructions that come with
// them (tzcnt, blsr) find the next code in one step each, not two; and with
// byte compression (AVX-512 VBMI2) the codes of several blocks are packed
// end to end first, so that one loop puts them all.
#if defined(__x86_64__) && !defined(__AVX2__) && (defined(__GNUC__) || defined(__clang__))
#define ZARV_WIDE_STORES 1
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zarv {

namespace {

// The file's bytes, a read buffer at a time.
class FileBytes {
public:
    // The buffer is read into before it is read, so it is left unfilled.
    explicit FileBytes(ByteSource& file) : file_(file), buffer_(new uint8_t[picture_read_buffer_bytes]) {}
    std::span<const uint8_t> refill()
    {
        return {buffer_.get(), file_.read({buffer_.get(), picture_read_buffer_bytes})};
    }

private:
    ByteSource& file_;
    std::unique_ptr<uint8_t[]> buffer_;
};

class MemoryBytes {
public:
    explicit MemoryBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    std::span<const uint8_t> refill() { return std::exchange(bytes_, {}); }

private:
    std::span<const uint8_t> bytes_;
};

// Where the decoded bytes go: one row of the picture at a time, its four
// plane lines end to end in a buffer of their own, so that a run that passes
// the end of a plane line simply goes on into the next plane's. Past the
// fourth plane the rest of a run is lost and the next code starts the next
// row. A finished row goes to the screen when the row after it is finished,
// from the other of two buffers: by then its stores are done, and reading it
// back does not wait for them. When the data end early, only the bytes
// decoded so far reach the screen; the rest of it stays as it was.
class PlaneRows {
public:
    static constexpr int32_t row_bytes = 4 * plane_line_bytes;

    explicit PlaneRows(GraphicsScreen& screen) : screen_(screen) {}

    // The buffer of the first row; each run is stored into it 64 bytes long.
    uint8_t* first_row() { return rows_[0].data(); }

    // The current row is complete: the buffer of the next, or null after the last.
    uint8_t* next_row()
    {
        send_finished();
        finished_offset_ = row_offset_;
        current_ ^= 1U;
        row_offset_ += plane_line_bytes;
        return row_offset_ < static_cast<std::size_t>(plane_size_bytes) ? rows_[current_].data() : nullptr;
    }

    // The data have ended with `done` bytes of the current row decoded.
    void finish(int32_t done)
    {
        send_finished();
        if (row_offset_ < static_cast<std::size_t>(plane_size_bytes)) {
            const uint8_t* row = rows_[current_].data();
            const auto y = static_cast<int>(row_offset_ / plane_line_bytes);
            note_rows_written(screen_, y, done > 0 ? y : y - 1);
            for (std::size_t p = 0; p < 4 && done > 0; ++p) {
                const int32_t line = std::min(done, plane_line_bytes);
                std::memcpy(screen_.planes[p].data() + row_offset_, row + p * plane_line_bytes,
                            static_cast<std::size_t>(line));
                done -= line;
            }
        }
    }

private:
    static constexpr std::size_t no_row = ~std::size_t{0};

    void send_finished()
    {
        if (finished_offset_ != no_row) {
            // Whole plane lines, each a copy of a size known here.
            const uint8_t* row = rows_[current_ ^ 1U].data();
            const auto y = static_cast<int>(finished_offset_ / plane_line_bytes);
            note_rows_written(screen_, y, y);
            for (std::size_t p = 0; p < 4; ++p) {
                std::memcpy(screen_.planes[p].data() + finished_offset_, row + p * plane_line_bytes, plane_line_bytes);
            }
            finished_offset_ = no_row;
        }
    }

    GraphicsScreen& screen_;
    std::size_t row_offset_ = 0;
    std::size_t finished_offset_ = no_row;
    unsigned current_ = 0;
    // A run may start at any byte of a row and is stored 64 bytes long; the
    // last of four codes stored together may start up to 189 bytes past the end.
    alignas(64) std::array<std::array<uint8_t, row_bytes + 256>, 2> rows_{};
};

// Stores 64 bytes of `value` from `at`, `width` bytes a store: a run of any
// length in one go, with no branch on the length; the bytes past the run are
// overwritten by the next one or never leave the row buffer.
// A width of 8 is the scalar form, with no vector register: the page's
// (WebAssembly has no SSE2), run here too so that the tests and the fuzzer
// hold it on every processor.
template <int width> [[gnu::always_inline]] inline void store_64(uint8_t* at, uint8_t value)
{
#if defined(__SSE2__)
    if constexpr (width > 8) {
        typedef uint8_t Bytes __attribute__((vector_size(width)));
        Bytes bytes = {};
        bytes += value;
        for (std::size_t i = 0; i < 64; i += sizeof bytes) {
            std::memcpy(at + i, &bytes, sizeof bytes);
        }
        return;
    }
#endif
    const uint64_t bytes = value * 0x0101010101010101ULL;
    for (std::size_t i = 0; i < 64; i += sizeof bytes) {
        std::memcpy(at + i, &bytes, sizeof bytes);
    }
}

// The 64 bytes from `block` read as codes, for each position whatever it
// holds: a code's count and value as if a code stood there, and bit i of the
// result set where byte i has a run code's mark (its top two bits set). The
// byte after the 64 is read too. Position 64 holds a code that stores
// nothing, for the loop that takes codes two at a time.
template <bool scalar> inline uint64_t read_block(const uint8_t* block, uint8_t (&counts)[65], uint8_t (&values)[65])
{
    counts[64] = 0;
    values[64] = 0;
#if defined(__SSE2__)
    if constexpr (!scalar) {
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
    }
#endif
    uint64_t marked = 0;
    for (int i = 0; i < 64; ++i) {
        const bool run = (block[i] & 0xC0) == 0xC0;
        counts[i] = run ? static_cast<uint8_t>(block[i] & 0x3F) : 1;
        values[i] = run ? block[i + 1] : block[i];
        marked |= static_cast<uint64_t>(run) << i;
    }
    return marked;
}

// Where the codes of a block lie, from its marks and the carry of the block
// before (see decode_rows); the carry is brought up to date for the next.
inline uint64_t codes_of_block(uint64_t marks, uint64_t& carry)
{
    constexpr uint64_t odd_bits = 0xAAAAAAAAAAAAAAAAULL;
    const uint64_t starts = marks & ~carry;
    const uint64_t ends = (((starts << 1) | odd_bits) - starts) ^ odd_bits;
    const uint64_t taken = ends ^ (marks | carry);
    carry = (ends & marks) >> 63;
    return ~taken;
}

#if defined(ZARV_WIDE_STORES)
// The counts and values of the codes of the 64 bytes from `block`, packed
// from `counts` and `values` on (64 bytes are written to each); returns how
// many codes there are. The byte after the 64 is read too.
[[gnu::target("avx512bw,avx512vbmi2,popcnt")]] inline int32_t pack_block(const uint8_t* block, uint64_t& carry,
                                                                         uint8_t* counts, uint8_t* values)
{
    const __m512i bytes = _mm512_loadu_si512(block);
    const __m512i after = _mm512_loadu_si512(block + 1);
    const __m512i top_two = _mm512_set1_epi8(static_cast<char>(0xC0));
    const __mmask64 run = _mm512_cmpeq_epi8_mask(_mm512_and_si512(bytes, top_two), top_two);
    const uint64_t codes = codes_of_block(run, carry);
    const __m512i low_six = _mm512_and_si512(bytes, _mm512_set1_epi8(0x3F));
    const __m512i count = _mm512_mask_blend_epi8(run, _mm512_set1_epi8(1), low_six);
    const __m512i value = _mm512_mask_blend_epi8(run, bytes, after);
    _mm512_storeu_si512(counts, _mm512_maskz_compress_epi8(codes, count));
    _mm512_storeu_si512(values, _mm512_maskz_compress_epi8(codes, value));
    return static_cast<int32_t>(std::popcount(codes));
}
#endif

// The codes into the rows, the runs stored `width` bytes a store; with
// `packed`, the codes of up to eight blocks are packed first (pack_block).
// Returns the bytes decoded of the unfinished row (0 when the picture is
// complete). Each copy is flattened into a function of its processor's
// target, so that it may use what that target has.
template <typename Source, int width, bool packed> inline int32_t decode_rows(PlaneRows& out, Source& source)
{
    // The read position and the row being written stay in locals, so that
    // the stores of the runs cannot alias them.
    const uint8_t* cursor = nullptr;
    const uint8_t* limit = nullptr;
    uint8_t* row = out.first_row();
    std::ptrdiff_t done = 0; // as wide as an address: no widening on the way to the store
    // The next byte, or -1 when none is left.
    auto next = [&]() __attribute__((always_inline))->int
    {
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
    // Stores `count` (0 to 63) bytes of `value`; false once the last row is
    // complete. The position of a run depends on the run before it only
    // through this one addition; the row's end is a branch, which keeps it
    // off that chain.
    auto put = [&](uint8_t value, int32_t count) __attribute__((always_inline))
    {
        store_64<width>(row + done, value);
        done += count;
        if (done < std::ptrdiff_t{PlaneRows::row_bytes}) [[likely]] {
            return true;
        }
        done = 0;
        row = out.next_row();
        return row != nullptr;
    };
    // Two codes with one test of the row's end for both: half the branches.
    // When a row ends at one of them, both are put again, one at a time.
    auto put_two = [&](uint8_t first_value, int32_t first_count, uint8_t second_value, int32_t second_count)
        __attribute__((always_inline))
    {
        store_64<width>(row + done, first_value);
        const std::ptrdiff_t middle = done + first_count;
        store_64<width>(row + middle, second_value);
        const std::ptrdiff_t end = middle + second_count;
        if (end < std::ptrdiff_t{PlaneRows::row_bytes}) [[likely]] {
            done = end;
            return true;
        }
        return put(first_value, first_count) && put(second_value, second_count);
    };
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
#if defined(ZARV_WIDE_STORES)
        if constexpr (packed) {
            // Eight blocks' codes end to end: the loop that puts them ends
            // (a branch that cannot be foreseen) once for all eight, and
            // takes four codes a turn with one test of the row's end. After
            // the last code stand three that store nothing.
            alignas(64) uint8_t counts[9 * 64];
            alignas(64) uint8_t values[9 * 64];
            while (limit - cursor > 64) {
                int32_t count = 0;
                for (int block = 0; block < 8 && limit - cursor > 64; ++block, cursor += 64) {
                    count += pack_block(cursor, carry, counts + count, values + count);
                }
                counts[count] = 0;
                counts[count + 1] = 0;
                counts[count + 2] = 0;
                for (int32_t k = 0; k < count; k += 4) {
                    store_64<width>(row + done, values[k]);
                    const std::ptrdiff_t second = done + counts[k];
                    store_64<width>(row + second, values[k + 1]);
                    const std::ptrdiff_t third = second + counts[k + 1];
                    store_64<width>(row + third, values[k + 2]);
                    const std::ptrdiff_t fourth = third + counts[k + 2];
                    store_64<width>(row + fourth, values[k + 3]);
                    const std::ptrdiff_t end = fourth + counts[k + 3];
                    if (end < std::ptrdiff_t{PlaneRows::row_bytes}) [[likely]] {
                        done = end;
                        continue;
                    }
                    // A row ends at one of them: put the four again, one at a time.
                    if (!put(values[k], counts[k]) || !put(values[k + 1], counts[k + 1]) ||
                        !put(values[k + 2], counts[k + 2]) || !put(values[k + 3], counts[k + 3])) {
                        return 0;
                    }
                }
            }
        }
#endif
        while (!packed && limit - cursor > 64) {
            uint8_t counts[65];
            uint8_t values[65];
            // Two codes a turn; when one is left, the second is the one at
            // position 64, which stores nothing.
            for (uint64_t codes = codes_of_block(read_block<width == 8>(cursor, counts, values), carry); codes != 0;) {
                const auto first = static_cast<unsigned>(std::countr_zero(codes));
                codes &= codes - 1;
                const auto second = static_cast<unsigned>(std::countr_zero(codes));
                codes &= codes - 1;
                if (!put_two(values[first], counts[first], values[second], counts[second])) {
                    return 0;
                }
            }
            cursor += 64;
        }
        cursor += carry; // that value was stored with its code
        // The last bytes of a read, a code at a time.
        const int code = next();
        if (code < 0) {
            return static_cast<int32_t>(done);
        }
        uint8_t value = static_cast<uint8_t>(code);
        int32_t count = 1;
        if ((code & 0xC0) == 0xC0) {
            const int run_value = next();
            if (run_value < 0) {
                return static_cast<int32_t>(done);
            }
            count = code & 0x3F;
            value = static_cast<uint8_t>(run_value);
        }
        if (!put(value, count)) {
            return 0;
        }
    }
}

// The decoding loop on its own: inlined into load_map_picture, beside the
// file handling, it was compiled half as fast.
template <typename Source> [[gnu::noinline, gnu::flatten]] int32_t decode_rows_8(PlaneRows& out, Source& source)
{
    return decode_rows<Source, 8, false>(out, source);
}

template <typename Source> [[gnu::noinline, gnu::flatten]] int32_t decode_rows_16(PlaneRows& out, Source& source)
{
    return decode_rows<Source, 16, false>(out, source);
}

#if defined(ZARV_WIDE_STORES)
template <typename Source>
[[gnu::noinline, gnu::flatten, gnu::target("avx2,bmi")]] int32_t decode_rows_32(PlaneRows& out, Source& source)
{
    return decode_rows<Source, 32, false>(out, source);
}

template <typename Source>
[[gnu::noinline, gnu::flatten, gnu::target("avx512bw,bmi")]] int32_t decode_rows_64(PlaneRows& out, Source& source)
{
    return decode_rows<Source, 64, false>(out, source);
}

template <typename Source>
[[gnu::noinline, gnu::flatten, gnu::target("avx512bw,avx512vbmi2,bmi,popcnt")]] int32_t
decode_rows_packed(PlaneRows& out, Source& source)
{
    return decode_rows<Source, 64, true>(out, source);
}
#endif

// The processor's ways, found once.
std::vector<DecodeWay> find_ways()
{
    std::vector<DecodeWay> ways{DecodeWay::scalar, DecodeWay::stores_16};
#if defined(ZARV_WIDE_STORES)
    if (__builtin_cpu_supports("bmi") != 0) {
        if (__builtin_cpu_supports("avx2") != 0) {
            ways.push_back(DecodeWay::stores_32);
        }
        if (__builtin_cpu_supports("avx512bw") != 0) {
            ways.push_back(DecodeWay::stores_64);
            if (__builtin_cpu_supports("avx512vbmi2") != 0) {
                ways.push_back(DecodeWay::packed_64);
            }
        }
    }
#endif
    return ways;
}

const std::vector<DecodeWay>& ways_here()
{
    static const std::vector<DecodeWay> ways = find_ways();
    return ways;
}

DecodeWay fastest_way()
{
    return ways_here().back();
}

template <typename Source> void decode(GraphicsScreen& screen, Source& source, DecodeWay way)
{
    PlaneRows out(screen);
    switch (way) {
#if defined(ZARV_WIDE_STORES)
    case DecodeWay::packed_64: out.finish(decode_rows_packed(out, source)); return;
    case DecodeWay::stores_64: out.finish(decode_rows_64(out, source)); return;
    case DecodeWay::stores_32: out.finish(decode_rows_32(out, source)); return;
#endif
    case DecodeWay::scalar: out.finish(decode_rows_8(out, source)); return;
    default: out.finish(decode_rows_16(out, source)); return;
    }
}

} // namespace

void load_map_picture(Machine& machine, const Text& file_name)
{
    set_screen_mode(machine.console, ScreenMode::graphics);
    const std::unique_ptr<ByteSource> file = open_file(machine.files, file_name);
    file->seek(picture_header_bytes);
    FileBytes bytes(*file);
    decode(machine.console.graphics, bytes, fastest_way());
    select_planes(machine.console.graphics, 15);
}

std::vector<DecodeWay> decode_ways()
{
    return ways_here();
}

void decode_map_picture(GraphicsScreen& screen, std::span<const uint8_t> file_bytes, DecodeWay way)
{
    MemoryBytes bytes(file_bytes.size() > picture_header_bytes ? file_bytes.subspan(picture_header_bytes)
                                                               : std::span<const uint8_t>{});
    const std::vector<DecodeWay>& ways = ways_here();
    decode(screen, bytes, std::find(ways.begin(), ways.end(), way) != ways.end() ? way : fastest_way());
    select_planes(screen, 15);
}

void decode_map_picture(GraphicsScreen& screen, std::span<const uint8_t> file_bytes)
{
    decode_map_picture(screen, file_bytes, fastest_way());
}

} // namespace zarv
