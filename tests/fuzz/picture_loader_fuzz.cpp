// Arbitrary bytes as a map picture file: the loader must never write outside
// the screen, whatever the codes say.
#include <cstddef>
#include <cstdint>

#include "maps/picture_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static zarv::GraphicsScreen screen;
    zarv::decode_map_picture(screen, {data, size});
    if (screen.plane_mask != 15) {
        __builtin_trap();
    }
    return 0;
}
