// Rendering the screens into palette-index images.
#include "hosts/common/screen_image.h"

#include "platform/font.h"

namespace zarv {

IndexedImage screen_image(const Console& console)
{
    if (console.mode == ScreenMode::graphics) {
        IndexedImage image{screen_width_px, screen_height_px,
                           std::vector<uint8_t>(static_cast<std::size_t>(screen_pixel_count))};
        read_pixels(console.graphics, image.pixels);
        return image;
    }
    IndexedImage image{text_columns * glyph_width_px, text_rows * glyph_height_px, {}};
    image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
    for (int row = 1; row <= text_rows; ++row) {
        for (int column = 1; column <= text_columns; ++column) {
            const TextCell& cell = cell_at(console.text, row, column);
            const Glyph& glyph = cp437_glyphs[cell.character];
            for (int y = 0; y < glyph_height_px; ++y) {
                for (int x = 0; x < glyph_width_px; ++x) {
                    const bool set = ((glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1) != 0;
                    const int px = (column - 1) * glyph_width_px + x;
                    const int py = (row - 1) * glyph_height_px + y;
                    image.pixels[static_cast<std::size_t>(py * image.width + px)] =
                        set ? cell.foreground : cell.background;
                }
            }
        }
    }
    return image;
}

} // namespace zarv
