// The picture converted into the window surface's pixels.
#include "hosts/sdl/window_picture.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "hosts/sdl/colour_lookup.h"

namespace zarv {

namespace {

// The first and one-past-last window position whose taps show picture
// positions in [first, last].
std::pair<int, int> window_span(const std::vector<Tap>& taps, int first, int last)
{
    // Taps ascend: b is a or a + 1, and both grow along the line.
    const auto begin = std::lower_bound(taps.begin(), taps.end(), first, [](const Tap& t, int v) { return t.b < v; });
    const auto end = std::upper_bound(begin, taps.end(), last, [](int v, const Tap& t) { return v < t.a; });
    return {static_cast<int>(begin - taps.begin()), static_cast<int>(end - taps.begin())};
}

int blend(int p00, int p01, int p10, int p11, int wx, int wy)
{
    const int top = p00 * (256 - wx) + p01 * wx;
    const int bottom = p10 * (256 - wx) + p11 * wx;
    return (top * (256 - wy) + bottom * wy + 32768) >> 16;
}

} // namespace

void WindowPicture::lay_out(int width, int height, const SurfaceFormat& format, PaletteChoice palette, ScaleMode mode)
{
    format_ = format;
    rgb_ = display_palette(palette);
    width_ = width;
    height_ = height;
    // Blending needs the colour channels: a surface of palette entries gets
    // nearest neighbour.
    if (format.bytes_per_pixel == 1 && mode != ScaleMode::integer) {
        mode = ScaleMode::stretch;
    }
    area_ = picture_area(width, height, mode);
    column_taps_ = scale_taps(area_.width, screen_width_px, area_.smooth);
    whole_columns_ = !area_.smooth && area_.width % screen_width_px == 0 ? area_.width / screen_width_px : 0;
    row_taps_height_ = 0;
}

bool WindowPicture::fit_rows(int height, ScaleMode mode)
{
    if (row_taps_height_ == height) {
        return false;
    }
    // Both screens fill the 4:3 area: the 400 rows of the text screen are
    // stretched to it, as on a monitor of the time, sharply unless the
    // window is to be filled by nearest neighbour.
    const bool smooth = area_.smooth || (height != screen_height_px && mode != ScaleMode::stretch);
    row_taps_ = scale_taps(area_.height, height, smooth);
    row_taps_height_ = height;
    return true;
}

SurfaceRect WindowPicture::draw_change(const SurfacePixels& surface, const IndexedImage& picture,
                                       const Change& change) const
{
    const auto [column0, column1] = window_span(column_taps_, change.x0, change.x1);
    const auto [row0, row1] = window_span(row_taps_, change.y0, change.y1);
    if (column0 >= column1 || row0 >= row1) {
        return {};
    }
    const int bytes_per_pixel = surface.bytes_per_pixel;
    const auto span_bytes = static_cast<std::size_t>((column1 - column0) * bytes_per_pixel);
    for (int row = row0; row < row1; ++row) {
        uint8_t* out = surface.pixels + static_cast<std::ptrdiff_t>(area_.y + row) * surface.pitch +
                       static_cast<std::ptrdiff_t>(area_.x + column0) * bytes_per_pixel;
        const Tap ty = row_taps_[static_cast<std::size_t>(row)];
        if (row > row0 && row_taps_[static_cast<std::size_t>(row - 1)] == ty) {
            std::memcpy(out, out - surface.pitch, span_bytes); // the same picture row again
            continue;
        }
        const uint8_t* upper = picture.pixels.data() + static_cast<std::ptrdiff_t>(ty.a) * picture.width;
        const uint8_t* lower = picture.pixels.data() + static_cast<std::ptrdiff_t>(ty.b) * picture.width;
        // Two alike picture rows blend to the same row: most of a text screen.
        const bool one_row = ty.weight == 0 || std::memcmp(upper + change.x0, lower + change.x0,
                                                           static_cast<std::size_t>(change.x1 - change.x0 + 1)) == 0;
        if (whole_columns_ == 1 && one_row && bytes_per_pixel == 4) {
            colours_of(upper + change.x0, reinterpret_cast<uint32_t*>(out), change.x1 - change.x0 + 1, format_.colours);
            continue;
        }
        if (whole_columns_ > 0 && one_row && bytes_per_pixel == 4) {
            // A whole multiple: each picture pixel's colour written that many times.
            auto* pixels = reinterpret_cast<uint32_t*>(out);
            for (int x = column_taps_[static_cast<std::size_t>(column0)].a; x <= change.x1; ++x) {
                const uint32_t colour = format_.colours[upper[x]];
                for (int k = 0; k < whole_columns_; ++k) {
                    *pixels++ = colour;
                }
            }
            continue;
        }
        for (int column = column0; column < column1; ++column) {
            const Tap tx = column_taps_[static_cast<std::size_t>(column)];
            const uint8_t i00 = upper[tx.a];
            uint32_t colour = format_.colours[i00];
            // Only where picture pixels of two colours meet is there anything to blend.
            if (i00 != upper[tx.b] || i00 != lower[tx.a] || i00 != lower[tx.b]) {
                const PaletteColour& c00 = rgb_[i00];
                const PaletteColour& c01 = rgb_[upper[tx.b]];
                const PaletteColour& c10 = rgb_[lower[tx.a]];
                const PaletteColour& c11 = rgb_[lower[tx.b]];
                const auto red = static_cast<uint32_t>(blend(c00.red, c01.red, c10.red, c11.red, tx.weight, ty.weight));
                const auto green =
                    static_cast<uint32_t>(blend(c00.green, c01.green, c10.green, c11.green, tx.weight, ty.weight));
                const auto blue =
                    static_cast<uint32_t>(blend(c00.blue, c01.blue, c10.blue, c11.blue, tx.weight, ty.weight));
                colour = (red >> format_.red_loss) << format_.red_shift |
                         (green >> format_.green_loss) << format_.green_shift |
                         (blue >> format_.blue_loss) << format_.blue_shift | format_.alpha;
            }
            std::memcpy(out, &colour, static_cast<std::size_t>(bytes_per_pixel)); // little-endian formats
            out += bytes_per_pixel;
        }
    }
    return {area_.x + column0, area_.y + row0, column1 - column0, row1 - row0};
}

void WindowPicture::clear_borders(const SurfacePixels& surface) const
{
    const int bytes_per_pixel = surface.bytes_per_pixel;
    const int right = area_.x + area_.width;
    for (int y = 0; y < surface.height; ++y) {
        uint8_t* line = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        if (y < area_.y || y >= area_.y + area_.height) {
            std::memset(line, 0, static_cast<std::size_t>(surface.width * bytes_per_pixel));
            continue;
        }
        std::memset(line, 0, static_cast<std::size_t>(area_.x * bytes_per_pixel));
        std::memset(line + static_cast<std::ptrdiff_t>(right) * bytes_per_pixel, 0,
                    static_cast<std::size_t>((surface.width - right) * bytes_per_pixel));
    }
}

} // namespace zarv
