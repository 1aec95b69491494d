// Drawing on the graphics screen's four planes: lines, circles, pixel blocks,
// text cells, and the pixel view computed from the planes.
#include "platform/graphics_screen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/errors.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zarv {

namespace {

#if !defined(__SSE2__)
// Entry v holds, in the byte of pixel i, bit (7 - i) of v: one plane byte
// spread to its eight pixels.
constexpr std::array<uint64_t, 256> plane_expansion = [] {
    std::array<uint64_t, 256> table{};
    for (unsigned v = 0; v < 256; ++v) {
        for (unsigned i = 0; i < 8; ++i) {
            const unsigned byte = std::endian::native == std::endian::little ? i : 7 - i;
            table[v] |= static_cast<uint64_t>((v >> (7 - i)) & 1) << (8 * byte);
        }
    }
    return table;
}();
#endif

// All ones when plane p takes a set bit for `colour`, else zero.
uint8_t plane_fill(uint8_t colour, unsigned p)
{
    return ((colour >> p) & 1U) != 0 ? 0xFF : 0x00;
}

uint8_t merge_bits(uint8_t byte, uint8_t mask, uint8_t bits)
{
    return static_cast<uint8_t>((byte & ~mask) | (bits & mask));
}

// Pixels [from, to] of row y, all on the screen.
void fill_row_span(GraphicsScreen& screen, int y, int from, int to, uint8_t colour)
{
    const int first = from / 8;
    const int last = to / 8;
    const auto first_mask = static_cast<uint8_t>(0xFFU >> (from % 8));
    const auto last_mask = static_cast<uint8_t>(0xFFU << (7 - to % 8));
    note_rows_written(screen, y, y);
    for (unsigned p = 0; p < 4; ++p) {
        uint8_t* const row = screen.planes[p].data() + plane_offset(0, y);
        const uint8_t bits = plane_fill(colour, p);
        if (first == last) {
            row[first] = merge_bits(row[first], first_mask & last_mask, bits);
            continue;
        }
        row[first] = merge_bits(row[first], first_mask, bits);
        std::memset(row + first + 1, bits, static_cast<std::size_t>(last - first - 1));
        row[last] = merge_bits(row[last], last_mask, bits);
    }
}

// Pixels [from, to] of column x, all on the screen: each sets or clears its
// bit in a byte of every plane, four cache lines a pixel row.
void fill_column_span(GraphicsScreen& screen, int x, int from, int to, uint8_t colour)
{
    const auto bit = static_cast<uint8_t>(0x80U >> (x % 8));
    uint8_t set[4] = {};
    for (unsigned p = 0; p < 4; ++p) {
        set[p] = plane_fill(colour, p) & bit;
    }
    const auto keep = static_cast<uint8_t>(~bit);
    note_rows_written(screen, from, to);
    uint8_t* const p0 = screen.planes[0].data();
    uint8_t* const p1 = screen.planes[1].data();
    uint8_t* const p2 = screen.planes[2].data();
    uint8_t* const p3 = screen.planes[3].data();
    const std::size_t end = plane_offset(x, to);
    for (std::size_t k = plane_offset(x, from); k <= end; k += plane_line_bytes) {
        p0[k] = static_cast<uint8_t>((p0[k] & keep) | set[0]);
        p1[k] = static_cast<uint8_t>((p1[k] & keep) | set[1]);
        p2[k] = static_cast<uint8_t>((p2[k] & keep) | set[2]);
        p3[k] = static_cast<uint8_t>((p3[k] & keep) | set[3]);
    }
}

// The eight bits of plane p for pixels x to x + 7 of row y; pixels off the screen read as 0.
uint8_t plane_bits(const GraphicsScreen& screen, unsigned p, int x, int y)
{
    if (y < 0 || y >= screen_height_px) {
        return 0;
    }
    const int byte = x >> 3; // rounds towards minus infinity, as x may be negative
    const int shift = x & 7;
    const auto at = [&](int b) -> unsigned {
        return b >= 0 && b < plane_line_bytes ? screen.planes[p][static_cast<std::size_t>(y * plane_line_bytes + b)]
                                              : 0U;
    };
    const unsigned window = (at(byte) << 8) | at(byte + 1);
    return static_cast<uint8_t>((window << shift) >> 8);
}

// Byte k of a block image: word k / 2, low byte first.
uint8_t storage_byte(ConstBlockStorage storage, std::size_t k)
{
    const auto word = static_cast<uint16_t>(storage[k / 2]);
    return static_cast<uint8_t>(k % 2 == 0 ? word & 0xFF : word >> 8);
}

void set_storage_byte(BlockStorage storage, std::size_t k, uint8_t value)
{
    auto word = static_cast<uint16_t>(storage[k / 2]);
    word = k % 2 == 0 ? static_cast<uint16_t>((word & 0xFF00) | value)
                      : static_cast<uint16_t>((word & 0x00FF) | (value << 8));
    storage[k / 2] = static_cast<int16_t>(word);
}

// The bits of byte b of a block row that lie within the block's width.
uint8_t width_mask(int width, int b)
{
    const int inside = std::min(8, width - 8 * b);
    return static_cast<uint8_t>(0xFF00U >> inside);
}

#if defined(__SSE2__)
// A byte transpose in three rounds of unpacking: byte k of the 8 bytes at
// out + 8 * j is byte j of in[k].
void transpose_eight(const __m128i (&in)[8], uint8_t* out)
{
    __m128i pairs[8]; // inputs 2i and 2i + 1 interleaved: bytes 0-7, then 8-15
    for (std::size_t i = 0; i < 4; ++i) {
        pairs[2 * i] = _mm_unpacklo_epi8(in[2 * i], in[2 * i + 1]);
        pairs[2 * i + 1] = _mm_unpackhi_epi8(in[2 * i], in[2 * i + 1]);
    }
    __m128i quads[8]; // inputs 0-3 (even entries) and 4-7 (odd): bytes 0-3, 4-7, 8-11, 12-15
    for (std::size_t h = 0; h < 2; ++h) {
        for (std::size_t q = 0; q < 2; ++q) {
            const __m128i low = pairs[4 * q + h];
            const __m128i high = pairs[4 * q + 2 + h];
            quads[4 * h + q] = _mm_unpacklo_epi16(low, high);
            quads[4 * h + 2 + q] = _mm_unpackhi_epi16(low, high);
        }
    }
    for (std::size_t r = 0; r < 4; ++r) {
        const __m128i left = quads[2 * r];
        const __m128i right = quads[2 * r + 1];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * r), _mm_unpacklo_epi32(left, right));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32 * r + 16), _mm_unpackhi_epi32(left, right));
    }
}
#endif

// Row j of eight glyphs side by side: rows[j] holds in its memory byte k
// row j of cells[k], as the eight plane bytes they make.
void side_by_side(const uint8_t* const (&cells)[8], uint64_t (&rows)[16])
{
#if defined(__SSE2__)
    __m128i glyphs[8];
    for (std::size_t k = 0; k < 8; ++k) {
        glyphs[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells[k]));
    }
    transpose_eight(glyphs, reinterpret_cast<uint8_t*>(rows));
#else
    for (std::size_t j = 0; j < 16; ++j) {
        uint8_t row[8] = {};
        for (std::size_t k = 0; k < 8; ++k) {
            row[k] = cells[k][j];
        }
        std::memcpy(&rows[j], row, sizeof row);
    }
#endif
}

// Stores the first `count` (1 to 7) memory bytes of `bits` at `at`: two
// stores that overlap, and no byte past them touched, not even to write it
// back, so that no store waits on a load.
void store_prefix(uint8_t* at, uint64_t bits, std::size_t count)
{
    const auto* from = reinterpret_cast<const uint8_t*>(&bits);
    const std::size_t piece = count >= 4 ? 4 : count >= 2 ? 2 : 1;
    std::memcpy(at, from, piece);
    std::memcpy(at + count - piece, from + count - piece, piece);
}

} // namespace

void read_pixels(const GraphicsScreen& screen, std::span<uint8_t> out)
{
    read_pixel_rows(screen, 0, screen_height_px - 1, out);
}

void read_pixel_rows(const GraphicsScreen& screen, int first_y, int last_y, std::span<uint8_t> out)
{
    if (first_y < 0 || last_y >= screen_height_px || first_y > last_y ||
        out.size() < static_cast<std::size_t>((last_y - first_y + 1) * screen_width_px)) {
        raise_error(ErrorCode::illegal_function_call);
    }
    // A pixel row is 80 plane bytes, five steps of sixteen below.
    const std::size_t begin = plane_offset(0, first_y);
    const std::size_t end = plane_offset(0, last_y + 1);
    const uint8_t* const p0 = screen.planes[0].data();
    const uint8_t* const p1 = screen.planes[1].data();
    const uint8_t* const p2 = screen.planes[2].data();
    const uint8_t* const p3 = screen.planes[3].data();
#if defined(__SSE2__)
    // Sixteen bytes of each plane, 128 pixels, at a time. Bits of planes 0
    // and 1, then 2 and 3, are interleaved into 2-bit fields, those into
    // the nibbles of whole palette indices, and the eight nibbles of each
    // plane byte, split into bytes, are transposed into pixel order.
    const __m128i fives = _mm_set1_epi8(0x55);
    const __m128i tens = _mm_set1_epi8(static_cast<char>(0xAA));
    const __m128i threes = _mm_set1_epi8(0x33);
    const __m128i twelves = _mm_set1_epi8(static_cast<char>(0xCC));
    const __m128i low_nibble = _mm_set1_epi8(0x0F);
    // Shifts by whole 16-bit lanes: the masks drop what crosses into the neighbouring byte.
    const auto fields = [&](__m128i low, __m128i high, __m128i& even, __m128i& odd) {
        even = _mm_or_si128(_mm_and_si128(low, fives), _mm_and_si128(_mm_slli_epi16(high, 1), tens));
        odd = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(low, 1), fives), _mm_and_si128(high, tens));
    };
    const auto nibbles = [&](__m128i low, __m128i high, __m128i& first, __m128i& second) {
        first = _mm_or_si128(_mm_and_si128(low, threes), _mm_and_si128(_mm_slli_epi16(high, 2), twelves));
        second = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(low, 2), threes), _mm_and_si128(high, twelves));
    };
    for (std::size_t k = begin; k < end; k += 16) {
        const auto load = [k](const uint8_t* plane) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + k));
        };
        __m128i even01, odd01, even23, odd23;
        fields(load(p0), load(p1), even01, odd01);
        fields(load(p2), load(p3), even23, odd23);
        // Bit i of a plane byte is the pixel 7 - i of its eight.
        __m128i bits04, bits26, bits15, bits37;
        nibbles(even01, even23, bits04, bits26);
        nibbles(odd01, odd23, bits15, bits37);
        const __m128i pixels[8] = {
            _mm_and_si128(_mm_srli_epi16(bits37, 4), low_nibble),
            _mm_and_si128(_mm_srli_epi16(bits26, 4), low_nibble),
            _mm_and_si128(_mm_srli_epi16(bits15, 4), low_nibble),
            _mm_and_si128(_mm_srli_epi16(bits04, 4), low_nibble),
            _mm_and_si128(bits37, low_nibble),
            _mm_and_si128(bits26, low_nibble),
            _mm_and_si128(bits15, low_nibble),
            _mm_and_si128(bits04, low_nibble),
        };
        transpose_eight(pixels, out.data() + 8 * (k - begin));
    }
#else
    uint8_t* eight = out.data();
    for (std::size_t k = begin; k < end; ++k, eight += 8) {
        const uint64_t word = plane_expansion[p0[k]] | plane_expansion[p1[k]] << 1 | plane_expansion[p2[k]] << 2 |
                              plane_expansion[p3[k]] << 3;
        std::memcpy(eight, &word, sizeof word);
    }
#endif
}

void fill_screen(GraphicsScreen& screen, uint8_t colour)
{
    note_rows_written(screen, 0, screen_height_px - 1);
    for (unsigned p = 0; p < 4; ++p) {
        screen.planes[p].fill(plane_fill(colour, p));
    }
}

void draw_line(GraphicsScreen& screen, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour)
{
    if (y1 == y2) {
        if (y1 < 0 || y1 >= screen_height_px) {
            return;
        }
        const int from = std::max(0, static_cast<int>(std::min(x1, x2)));
        const int to = std::min(screen_width_px - 1, static_cast<int>(std::max(x1, x2)));
        if (from <= to) {
            fill_row_span(screen, y1, from, to, colour);
        }
        return;
    }
    if (x1 == x2) {
        if (x1 < 0 || x1 >= screen_width_px) {
            return;
        }
        const int from = std::max(0, static_cast<int>(std::min(y1, y2)));
        const int to = std::min(screen_height_px - 1, static_cast<int>(std::max(y1, y2)));
        if (from <= to) {
            fill_column_span(screen, x1, from, to, colour);
        }
        return;
    }
    // Any other slope: Bresenham, clipped point by point. The quiz draws none.
    int x = x1;
    int y = y1;
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        set_pixel(screen, x, y, colour);
        if (x == x2 && y == y2) {
            break;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void draw_circle(GraphicsScreen& screen, int16_t cx, int16_t cy, double radius, uint8_t colour)
{
    const long r = std::lround(std::nearbyint(radius));
    long x = 0;
    long y = r;
    long d = 1 - r;
    for (;;) {
        const long points[8][2] = {{cx + x, cy + y}, {cx - x, cy + y}, {cx + x, cy - y}, {cx - x, cy - y},
                                   {cx + y, cy + x}, {cx - y, cy + x}, {cx + y, cy - x}, {cx - y, cy - x}};
        for (const auto& p : points) {
            set_pixel(screen, static_cast<int>(p[0]), static_cast<int>(p[1]), colour); // clips
        }
        if (x >= y) {
            break;
        }
        if (d >= 0) {
            d += 2 * x - 2 * y + 5;
            --y;
        } else {
            d += 2 * x + 3;
        }
        ++x;
    }
}

std::size_t block_image_bytes(int width, int height)
{
    return 4 + 4 * static_cast<std::size_t>(height) * static_cast<std::size_t>((width + 7) / 8);
}

void capture_block(const GraphicsScreen& screen, int16_t x1, int16_t y1, int16_t x2, int16_t y2, BlockStorage storage)
{
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    const int width = std::abs(x2 - x1) + 1;
    const int height = std::abs(y2 - y1) + 1;
    if (storage.size() * 2 < block_image_bytes(width, height)) {
        raise_error(ErrorCode::illegal_function_call);
    }
    storage[0] = static_cast<int16_t>(width);
    storage[1] = static_cast<int16_t>(height);
    const int row_bytes = (width + 7) / 8;
    std::size_t k = 4;
    for (int j = 0; j < height; ++j) {
        for (unsigned p = 0; p < 4; ++p) {
            for (int b = 0; b < row_bytes; ++b) {
                // Pixels off the screen are captured as colour 0.
                const uint8_t bits = plane_bits(screen, p, left + 8 * b, top + j) & width_mask(width, b);
                set_storage_byte(storage, k++, bits);
            }
        }
    }
}

void put_block_xor(GraphicsScreen& screen, int16_t x, int16_t y, ConstBlockStorage storage)
{
    if (storage.size() < 2) {
        raise_error(ErrorCode::illegal_function_call);
    }
    const int width = storage[0];
    const int height = storage[1];
    if (width < 1 || height < 1 || storage.size() * 2 < block_image_bytes(width, height) || x < 0 || y < 0 ||
        x + width - 1 >= screen_width_px || y + height - 1 >= screen_height_px) {
        raise_error(ErrorCode::illegal_function_call);
    }
    const int row_bytes = (width + 7) / 8;
    const int shift = x % 8;
    note_rows_written(screen, y, y + height - 1);
    std::size_t k = 4;
    for (int j = 0; j < height; ++j) {
        for (unsigned p = 0; p < 4; ++p) {
            uint8_t* const row = screen.planes[p].data() + plane_offset(x, y + j);
            for (int b = 0; b < row_bytes; ++b) {
                const unsigned bits = storage_byte(storage, k++) & width_mask(width, b);
                const unsigned spread = (bits << 8) >> shift;
                row[b] = static_cast<uint8_t>(row[b] ^ (spread >> 8));
                // Only a byte with pixels of the block in it is touched: past
                // the block's right edge may lie the next row.
                if ((spread & 0xFF) != 0) {
                    row[b + 1] = static_cast<uint8_t>(row[b + 1] ^ (spread & 0xFF));
                }
            }
        }
    }
}

void select_planes(GraphicsScreen& screen, int16_t mask)
{
    screen.plane_mask = static_cast<uint8_t>(mask);
}

void blank_pixel_rows(GraphicsScreen& screen, int first_y, int last_y)
{
    if (last_y < first_y) {
        return;
    }
    note_rows_written(screen, first_y, last_y);
    for (Plane& plane : screen.planes) {
        std::memset(plane.data() + plane_offset(0, first_y), 0,
                    static_cast<std::size_t>((last_y - first_y + 1) * plane_line_bytes));
    }
}

void move_pixel_rows_up(GraphicsScreen& screen, int first_y, int last_y, int distance)
{
    if (last_y < first_y) {
        return;
    }
    note_rows_written(screen, first_y - distance, last_y - distance);
    for (Plane& plane : screen.planes) {
        std::memmove(plane.data() + plane_offset(0, first_y - distance), plane.data() + plane_offset(0, first_y),
                     static_cast<std::size_t>((last_y - first_y + 1) * plane_line_bytes));
    }
}

void draw_glyph_cell(GraphicsScreen& screen, int x, int y, const std::array<uint8_t, 16>& glyph, uint8_t colour)
{
    if (x % 8 != 0) {
        // Off the byte grid: pixel by pixel. The console never draws here.
        for (int j = 0; j < 16; ++j) {
            for (int i = 0; i < 8; ++i) {
                const bool set = ((glyph[static_cast<std::size_t>(j)] >> (7 - i)) & 1) != 0;
                set_pixel(screen, x + i, y + j, set ? colour : 0);
            }
        }
        return;
    }
    // The glyph is held in two words: read from memory, it would be read
    // again after every byte store, which may alias it.
    uint64_t halves[2] = {};
    std::memcpy(halves, glyph.data(), sizeof halves);
    note_rows_written(screen, y, y + 15);
    for (unsigned p = 0; p < 4; ++p) {
        const uint64_t mask = plane_fill(colour, p) != 0 ? ~uint64_t{0} : 0;
        uint8_t* byte = screen.planes[p].data() + plane_offset(x, y);
        for (const uint64_t half : halves) {
            uint64_t bits = half & mask;
            for (int j = 0; j < 8; ++j, byte += plane_line_bytes, bits >>= 8) {
                *byte = static_cast<uint8_t>(bits);
            }
        }
    }
}

void draw_glyph_cells(GraphicsScreen& screen, int x, int y, std::span<const uint8_t> characters,
                      const std::array<std::array<uint8_t, 16>, 256>& glyphs, uint8_t colour)
{
    uint64_t masks[4] = {};
    for (unsigned p = 0; p < 4; ++p) {
        masks[p] = plane_fill(colour, p) != 0 ? ~uint64_t{0} : 0;
    }
    const std::size_t start = plane_offset(x, y);
    const std::size_t total = characters.size();
    note_rows_written(screen, y, y + 15);
    for (std::size_t done = 0; done < total;) {
        // Past the last whole eight, the last eight cells once more: the
        // cells they share with the eight before are written twice alike.
        if (done + 8 > total && total >= 8) {
            done = total - 8;
        }
        const std::size_t count = std::min<std::size_t>(8, total - done);
        // Fewer than eight cells in all: those past the end repeat the last
        // one, and their bytes are not stored.
        const uint8_t* cells[8] = {};
        for (std::size_t k = 0; k < 8; ++k) {
            cells[k] = glyphs[characters[done + std::min(k, count - 1)]].data();
        }
        uint64_t rows[16] = {};
        side_by_side(cells, rows);
        const std::size_t first = start + done;
        for (std::size_t j = 0; j < 16; ++j) {
            for (unsigned p = 0; p < 4; ++p) {
                const uint64_t bits = rows[j] & masks[p];
                uint8_t* const at = screen.planes[p].data() + first + j * plane_line_bytes;
                if (count == 8) {
                    std::memcpy(at, &bits, sizeof bits);
                    continue;
                }
                store_prefix(at, bits, count);
            }
        }
        done += count;
    }
}

} // namespace zarv
