// Rendering the screens into palette-index images.
#include "hosts/pictures/screen_image.h"

#include "platform/font.h"

namespace zarv {

namespace {

// Turns the console's current screen, graphics or text, into one palette index per pixel. A new
// image is first given the screen's size and then filled whole, while a host's kept image has only
// the changed part redrawn; both paths branch on the console's mode. Text is drawn by widening the
// pixel rectangle to whole cells and copying each cell's glyph in its two colours.
void draw_text_part(const TextScreen& text, IndexedImage& image, int first_x, int last_x, int first_y, int last_y)
{
    // Cells count from 1 and the last pixel is included: with glyphs 16 pixels high, pixel rows 20
    // to 35 touch text rows 2 and 3.
    for (int row = first_y / glyph_height_px + 1; row <= last_y / glyph_height_px + 1; ++row) {
        for (int column = first_x / glyph_width_px + 1; column <= last_x / glyph_width_px + 1; ++column) {
            const TextCell& cell = cell_at(text, row, column);
            const Glyph& glyph = cp437_glyphs[cell.character];
            for (int y = 0; y < glyph_height_px; ++y) {
                uint8_t* out = image.pixels.data() +
                               static_cast<std::ptrdiff_t>((row - 1) * glyph_height_px + y) * image.width +
                               (column - 1) * glyph_width_px;
                for (int x = 0; x < glyph_width_px; ++x) {
                    // The highest bit is the leftmost pixel: a glyph byte of 0x80 sets only x = 0.
                    const bool set = ((glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1) != 0;
                    out[x] = set ? cell.foreground : cell.background;
                }
            }
        }
    }
}

} // namespace

int screen_image_height(const Console& console)
{
    return console.mode == ScreenMode::graphics ? screen_height_px : text_rows * glyph_height_px;
}

void draw_screen_part(const Console& console, IndexedImage& image, int first_x, int last_x, int first_y, int last_y)
{
    if (console.mode == ScreenMode::graphics) {
        // Whole rows: a row's conversion costs little more than a part's.
        read_pixel_rows(console.graphics, first_y, last_y,
                        std::span<uint8_t>(image.pixels).subspan(static_cast<std::size_t>(first_y * image.width)));
    } else {
        draw_text_part(console.text, image, first_x, last_x, first_y, last_y);
    }
}

IndexedImage screen_image(const Console& console)
{
    IndexedImage image{text_columns * glyph_width_px, screen_image_height(console), {}};
    if (console.mode == ScreenMode::graphics) {
        image.pixels.resize(static_cast<std::size_t>(screen_pixel_count));
        read_pixels(console.graphics, image.pixels);
        return image;
    }
    // Sized before drawing, because draw_text_part writes through a raw pointer and never grows
    // the vector.
    image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
    draw_screen_part(console, image, 0, image.width - 1, 0, image.height - 1);
    return image;
}

} // namespace zarv
