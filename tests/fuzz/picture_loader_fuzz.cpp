// Arbitrary bytes as a map picture file: the loader must never write outside
// the screen, whatever the codes say, and must leave the same screen as the
// plain reference decoding, in every way the processor can decode, over
// whatever the last input left there.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "maps/picture_loader.h"
#include "support/reference_picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static zarv::GraphicsScreen expected; // as the last input left it, then decoded
    static zarv::GraphicsScreen before;
    static zarv::GraphicsScreen actual;
    before = expected;
    zarv::test::reference_decode(expected, {data, size});
    static const std::vector<zarv::DecodeWay> ways = zarv::decode_ways();
    for (const zarv::DecodeWay way : ways) {
        actual = before;
        zarv::decode_map_picture(actual, {data, size}, way);
        if (actual.plane_mask != 15 || actual.planes != expected.planes) {
            __builtin_trap();
        }
    }
    return 0;
}
