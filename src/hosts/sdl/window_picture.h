// The picture in the window's pixels: where it goes on the window surface,
// which picture pixels each window pixel shows, and the conversion of a
// changed stretch into the surface's own pixel format, blending where the
// picture is scaled smoothly.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/pictures/display_palette.h"
#include "hosts/pictures/picture_scaling.h"
#include "hosts/pictures/screen_image.h"
#include "hosts/sdl/screen_changes.h"
#include "platform/palette.h"

namespace zarv {

// A window surface's memory and pixel format, as the window system gives it
// (little-endian formats of 1 to 4 bytes a pixel).
struct SurfacePixels {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    int bytes_per_pixel = 4;
};

struct SurfaceFormat {
    int bytes_per_pixel = 4;
    int red_shift = 0, green_shift = 0, blue_shift = 0;
    int red_loss = 0, green_loss = 0, blue_loss = 0;
    uint32_t alpha = 0;
    // The 16 palette colours as the surface holds them (its own mapping,
    // which for a surface of palette entries is the nearest entry).
    std::array<uint32_t, 16> colours{};
};

// A rectangle of the surface: x, y, width, height.
struct SurfaceRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class WindowPicture {
public:
    // A new or resized surface of `width` x `height` in `format`.
    void lay_out(int width, int height, const SurfaceFormat& format, PaletteChoice palette, ScaleMode mode);
    bool laid_out_for(int width, int height) const { return width == width_ && height == height_; }
    const PictureArea& area() const { return area_; }
    // Rows for a picture `height` high; true when they had to be made anew.
    bool fit_rows(int height, ScaleMode mode);
    // Converts the window pixels that show `change` of `picture`; the
    // rectangle written, empty when none shows it.
    SurfaceRect draw_change(const SurfacePixels& surface, const IndexedImage& picture, const Change& change) const;
    // Black around the picture.
    void clear_borders(const SurfacePixels& surface) const;

private:
    SurfaceFormat format_;
    std::array<PaletteColour, 16> rgb_{};
    int width_ = 0;
    int height_ = 0;
    PictureArea area_;
    std::vector<Tap> column_taps_;
    int whole_columns_ = 0; // window columns a picture column, when a whole number
    std::vector<Tap> row_taps_;
    int row_taps_height_ = 0; // the picture height row_taps_ were made for
};

} // namespace zarv
