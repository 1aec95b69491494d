// Arbitrary bytes as the atlas's manifest, as the pointing quiz reads it: no
// crash, and a grid that is read always covers its whole map area, on the
// screen, with its spots on the screen.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "places/atlas_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const auto grid = zarv::read_country_grid({reinterpret_cast<const char*>(data), size}, "zarvlan5.dat");
    if (!grid) {
        return 0;
    }
    if (grid->width_px < 1 || grid->height_px < 1 || grid->left_px + grid->width_px > 640 ||
        grid->top_px + grid->height_px > 480 ||
        grid->countries.size() !=
            static_cast<std::size_t>(grid->width_px) * static_cast<std::size_t>(grid->height_px)) {
        __builtin_trap();
    }
    for (const zarv::AtlasSpot& spot : grid->spots) {
        if (spot.x_px < 0 || spot.x_px >= 640 || spot.y_px < 0 || spot.y_px >= 480) {
            __builtin_trap();
        }
    }
    (void)zarv::country_at(*grid, 639, 479);
    return 0;
}
