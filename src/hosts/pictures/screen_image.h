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

// The height of the current screen's image: 480 or 400.
int screen_image_height(const Console& console);

// Draws pixels [first_x, last_x] of rows [first_y, last_y] of the current
// screen into `image`, which has the screen's size (640 x its height): a
// host that keeps its image brings the changed part up to date. Whole rows
// are drawn on the graphics screen, whole cells on the text screen.
void draw_screen_part(const Console& console, IndexedImage& image, int first_x, int last_x, int first_y, int last_y);

} // namespace zarv
