// Arbitrary bytes as a map picture file: the loader must never write outside
// the screen, whatever the codes say, and must leave the same screen as the
// plain reference decoding, over whatever the last input left there.
#include <cstddef>
#include <cstdint>

#include "maps/picture_loader.h"
#include "support/reference_picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static zarv::GraphicsScreen screen;
    static zarv::GraphicsScreen expected;
    expected = screen;
    zarv::test::reference_decode(expected, {data, size});
    zarv::decode_map_picture(screen, {data, size});
    if (screen.plane_mask != 15 || screen.planes != expected.planes) {
        __builtin_trap();
    }
    return 0;
}
