// The colour lookup, in each way a processor may have.
#include "hosts/sdl/colour_lookup.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZARV_LOOKUP_BY_SHUFFLE 1
#endif

namespace zarv {

namespace {

// The colours of `count` palette indices, 4 bytes a pixel.
void colours_of_plain(const uint8_t* indices, uint32_t* out, int count, const std::array<uint32_t, 16>& colours)
{
    for (int i = 0; i < count; ++i) {
        out[i] = colours[indices[i]];
    }
}

#if defined(ZARV_LOOKUP_BY_SHUFFLE)
// Sixteen at a time: a byte shuffle looks up each byte of the sixteen
// colours at once, and the four bytes are put together pixel by pixel.
[[gnu::target("ssse3")]] void colours_of_shuffled(const uint8_t* indices, uint32_t* out, int count,
                                                  const std::array<uint32_t, 16>& colours)
{
    alignas(16) uint8_t byte_tables[4][16];
    for (int b = 0; b < 4; ++b) {
        for (int i = 0; i < 16; ++i) {
            byte_tables[b][i] = static_cast<uint8_t>(colours[static_cast<std::size_t>(i)] >> (8 * b));
        }
    }
    const __m128i t0 = _mm_load_si128(reinterpret_cast<const __m128i*>(byte_tables[0]));
    const __m128i t1 = _mm_load_si128(reinterpret_cast<const __m128i*>(byte_tables[1]));
    const __m128i t2 = _mm_load_si128(reinterpret_cast<const __m128i*>(byte_tables[2]));
    const __m128i t3 = _mm_load_si128(reinterpret_cast<const __m128i*>(byte_tables[3]));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i index = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i));
        const __m128i b0 = _mm_shuffle_epi8(t0, index);
        const __m128i b1 = _mm_shuffle_epi8(t1, index);
        const __m128i b2 = _mm_shuffle_epi8(t2, index);
        const __m128i b3 = _mm_shuffle_epi8(t3, index);
        const __m128i low01 = _mm_unpacklo_epi8(b0, b1);
        const __m128i high01 = _mm_unpackhi_epi8(b0, b1);
        const __m128i low23 = _mm_unpacklo_epi8(b2, b3);
        const __m128i high23 = _mm_unpackhi_epi8(b2, b3);
        auto* at = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(at, _mm_unpacklo_epi16(low01, low23));
        _mm_storeu_si128(at + 1, _mm_unpackhi_epi16(low01, low23));
        _mm_storeu_si128(at + 2, _mm_unpacklo_epi16(high01, high23));
        _mm_storeu_si128(at + 3, _mm_unpackhi_epi16(high01, high23));
    }
    colours_of_plain(indices + i, out + i, count - i, colours);
}

// Where the processor has 64-byte registers, the sixteen colours fill one,
// and a single permutation looks up sixteen pixels.
[[gnu::target("avx512f")]] void colours_of_permuted(const uint8_t* indices, uint32_t* out, int count,
                                                    const std::array<uint32_t, 16>& colours)
{
    const __m512i table = _mm512_loadu_si512(colours.data());
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        // The zero-masked forms: the plain ones start from an undefined
        // register, which GCC 12 takes for an uninitialised variable.
        const __m512i index =
            _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i)));
        _mm512_storeu_si512(out + i, _mm512_maskz_permutexvar_epi32(0xFFFF, index, table));
    }
    colours_of_plain(indices + i, out + i, count - i, colours);
}
#endif

} // namespace

const char* colour_way_name(ColourWay way)
{
    switch (way) {
    case ColourWay::plain: return "plain";
    case ColourWay::shuffle: return "shuffle";
    case ColourWay::permute: return "permute";
    }
    return "?";
}

std::vector<ColourWay> colour_ways_here()
{
    std::vector<ColourWay> ways{ColourWay::plain};
#if defined(ZARV_LOOKUP_BY_SHUFFLE)
    if (__builtin_cpu_supports("ssse3") != 0) {
        ways.push_back(ColourWay::shuffle);
    }
    if (__builtin_cpu_supports("avx512f") != 0) {
        ways.push_back(ColourWay::permute);
    }
#endif
    return ways;
}

void colours_of(ColourWay way, const uint8_t* indices, uint32_t* out, int count,
                const std::array<uint32_t, 16>& colours)
{
    switch (way) {
#if defined(ZARV_LOOKUP_BY_SHUFFLE)
    case ColourWay::shuffle: colours_of_shuffled(indices, out, count, colours); return;
    case ColourWay::permute: colours_of_permuted(indices, out, count, colours); return;
#endif
    default: colours_of_plain(indices, out, count, colours); return;
    }
}

void colours_of(const uint8_t* indices, uint32_t* out, int count, const std::array<uint32_t, 16>& colours)
{
    // The last way found is the fastest.
    static const ColourWay best = colour_ways_here().back();
    colours_of(best, indices, out, count, colours);
}

} // namespace zarv
