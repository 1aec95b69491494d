// Rendering the screens into palette-index images.
#include "hosts/common/screen_image.h"

#include <array>
#include <cstring>

#include "platform/font.h"

namespace zarv {

namespace {

// Byte b of a plane spread over eight pixels: bit 7 - i of b becomes bit 0
// of byte i, so that the four planes' spreads shifted by their numbers and
// or-ed together are eight palette indices.
constexpr std::array<uint64_t, 256> plane_spread = [] {
    std::array<uint64_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        for (unsigned i = 0; i < 8; ++i) {
            // The leftmost pixel is the highest bit: 0x80 sets byte 0 of the entry, 0x01 sets byte
            // 7.
            table[b] |= static_cast<uint64_t>((b >> (7 - i)) & 1U) << (8 * i);
        }
    }
    return table;
}();

// Bounds are inclusive and widen to whole plane bytes: x from 13 to 18 covers bytes 1 and 2, so
// pixels 8 to 23 are redrawn.
void draw_graphics_part(const GraphicsScreen& screen, IndexedImage& image, int first_x, int last_x, int first_y,
                        int last_y)
{
    const int first_byte = first_x / 8;
    const int last_byte = last_x / 8;
    for (int y = first_y; y <= last_y; ++y) {
        uint8_t* out = image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width;
        for (int k = first_byte; k <= last_byte; ++k) {
            const std::size_t offset = plane_offset(8 * k, y);
            // Each spread byte is 0 or 1, so shifts up to 3 stay within their own byte. A pixel
            // set in planes 0 and 2 gets 1 + 4 = 5.
            const uint64_t eight =
                plane_spread[screen.planes[0][offset]] | plane_spread[screen.planes[1][offset]] << 1 |
                plane_spread[screen.planes[2][offset]] << 2 | plane_spread[screen.planes[3][offset]] << 3;
            std::memcpy(out + 8 * k, &eight, sizeof eight); // little-endian: byte i is pixel i
        }
    }
}

void draw_text_part(const TextScreen& text, IndexedImage& image, int first_x, int last_x, int first_y, int last_y)
{
    // Pixel bounds widen to whole cells, and cells count from 1: pixel row 0 lies in text row 1.
    // The image offsets below take that 1 off again.
    for (int row = first_y / glyph_height_px + 1; row <= last_y / glyph_height_px + 1; ++row) {
        for (int column = first_x / glyph_width_px + 1; column <= last_x / glyph_width_px + 1; ++column) {
            const TextCell& cell = cell_at(text, row, column);
            const Glyph& glyph = cp437_glyphs[cell.character];
            for (int y = 0; y < glyph_height_px; ++y) {
                uint8_t* out = image.pixels.data() +
                               static_cast<std::ptrdiff_t>((row - 1) * glyph_height_px + y) * image.width +
                               (column - 1) * glyph_width_px;
                for (int x = 0; x < glyph_width_px; ++x) {
                    // Bit 7 of a glyph row is its leftmost pixel.
                    const bool set = ((glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1) != 0;
                    out[x] = set ? cell.foreground : cell.background;
                }
            }
        }
    }
}

} // namespace

// The height follows the mode, so an image made in one mode does not fit the other.
int screen_image_height(const Console& console)
{
    return console.mode == ScreenMode::graphics ? screen_height_px : text_rows * glyph_height_px;
}

// The image must already have the size of the current mode, with its pixels allocated: both
// drawing functions write through raw pointers and check no bounds.
void draw_screen_part(const Console& console, IndexedImage& image, int first_x, int last_x, int first_y, int last_y)
{
    if (console.mode == ScreenMode::graphics) {
        draw_graphics_part(console.graphics, image, first_x, last_x, first_y, last_y);
    } else {
        draw_text_part(console.text, image, first_x, last_x, first_y, last_y);
    }
}

IndexedImage screen_image(const Console& console)
{
    IndexedImage image{text_columns * glyph_width_px, screen_image_height(console), {}};
    if (console.mode == ScreenMode::graphics) {
        // The graphics screen is read whole by read_pixels, not through the part drawing used for
        // text.
        image.pixels.resize(static_cast<std::size_t>(screen_pixel_count));
        read_pixels(console.graphics, image.pixels);
        return image;
    }
    // The pixels must exist before drawing, which only overwrites them. The bounds passed are the
    // last valid coordinates, hence the - 1.
    image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
    draw_screen_part(console, image, 0, image.width - 1, 0, image.height - 1);
    return image;
}

} // namespace zarv
