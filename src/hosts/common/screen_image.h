// The current screen as an image of palette indices: the graphics screen at
// 640 x 480, the text screen drawn with the same font at 640 x 400.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console.h"

namespace zarv {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Blinking cells are drawn in their visible phase.
IndexedImage screen_image(const Console& console);

} // namespace zarv
