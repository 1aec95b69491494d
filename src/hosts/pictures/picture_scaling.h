// Where the 640 x 480 picture goes in a window or on a screen of any size,
// and which picture pixels each pixel there shows. Whole multiples keep every
// pixel square and sharp; where they would leave too much of the screen
// empty, the picture is scaled sharply instead: enlarged by nearest neighbour
// to the next whole multiple above, then smoothed down to the largest 4:3 box,
// so that every picture column is as wide as every other.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zarv {

enum class ScaleMode : uint8_t {
    best,    // whole multiples where they fill 85 % of the box, else sharp scaling
    integer, // whole multiples only (sharp scaling below 1 x)
    stretch, // the largest 4:3 box, nearest neighbour
};

// The picture's place in a surface: a 4:3 box, and whether its pixels are
// blended (sharp scaling) or each shows one picture pixel.
struct PictureArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool smooth = false;
};

// The share of the largest 4:3 box that whole multiples must fill to be used.
inline constexpr double whole_multiple_fill = 0.85;

PictureArea picture_area(int surface_width, int surface_height, ScaleMode mode);

// A point of the 640 x 480 picture.
struct PicturePoint {
    int x = 0, y = 0;
    friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

// The picture pixel shown at (x, y) of the surface the area was laid out in;
// nothing on the black around it. Each picture pixel takes its share of the
// area, as scale_taps gives it.
std::optional<PicturePoint> picture_point(const PictureArea& area, int x, int y);

// One pixel of a scaled line: the picture positions it shows, a and b (b is
// a or a + 1), and b's weight from 0 to 256.
struct Tap {
    int a = 0;
    int b = 0;
    int weight = 0;
    friend bool operator==(const Tap&, const Tap&) = default;
};

// The taps of `length` pixels showing `picture_length` picture pixels:
// sharp (through the next whole multiple above) when `smooth`, else nearest
// neighbour. At a whole multiple both are the plain repeat of each pixel.
std::vector<Tap> scale_taps(int length, int picture_length, bool smooth);

} // namespace zarv
