// Placing and scaling the picture.
#include "hosts/pictures/picture_scaling.h"

#include <algorithm>

namespace zarv {

namespace {

constexpr int picture_width = 640;
constexpr int picture_height = 480;

} // namespace

PictureArea picture_area(int surface_width, int surface_height, ScaleMode mode)
{
    // The largest 4:3 box that fits.
    PictureArea area;
    area.width = std::min(surface_width, surface_height * 4 / 3);
    area.height = std::min(surface_height, area.width * 3 / 4);
    area.width = area.height * 4 / 3;
    const int multiple = std::min(surface_width / picture_width, surface_height / picture_height);
    const bool whole =
        multiple >= 1 && (mode == ScaleMode::integer ||
                          (mode == ScaleMode::best && picture_width * multiple >= whole_multiple_fill * area.width));
    if (whole) {
        area.width = picture_width * multiple;
        area.height = picture_height * multiple;
    }
    area.smooth = !whole && mode != ScaleMode::stretch;
    area.x = (surface_width - area.width) / 2;
    area.y = (surface_height - area.height) / 2;
    return area;
}

std::optional<PicturePoint> picture_point(const PictureArea& area, int x, int y)
{
    if (area.width <= 0 || area.height <= 0 || x < area.x || y < area.y || x >= area.x + area.width ||
        y >= area.y + area.height) {
        return std::nullopt;
    }
    // As the taps give it: nearest neighbour from a pixel's start, sharp
    // scaling from its middle (the heavier of its two blended pixels).
    const auto along = [&](int at, int length, int picture_length) {
        const long long i = at;
        const long long pixel =
            area.smooth ? (2 * i + 1) * picture_length / (2LL * length) : i * picture_length / length;
        return static_cast<int>(std::min<long long>(pixel, picture_length - 1));
    };
    return PicturePoint{along(x - area.x, area.width, picture_width), along(y - area.y, area.height, picture_height)};
}

std::vector<Tap> scale_taps(int length, int picture_length, bool smooth)
{
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(length, 0)));
    if (length <= 0 || picture_length <= 0) {
        return taps;
    }
    if (!smooth) {
        for (int i = 0; i < length; ++i) {
            const int a = static_cast<int>(static_cast<long long>(i) * picture_length / length);
            taps[static_cast<std::size_t>(i)] = {a, a, 0};
        }
        return taps;
    }
    // Each picture pixel is `multiple` pixels of the enlarged line; pixel i
    // of ours has its centre at (i + 1/2) * enlarged / length there, and is
    // the linear blend of the two enlarged pixels around it.
    const int multiple = (length + picture_length - 1) / picture_length;
    const long long enlarged = static_cast<long long>(picture_length) * multiple;
    for (int i = 0; i < length; ++i) {
        // In 256ths of an enlarged pixel, from the centre of the first.
        const long long centre = ((2LL * i + 1) * enlarged * 256 / length - 256) / 2;
        const long long at = std::clamp(centre, 0LL, (enlarged - 1) * 256);
        const long long first = at / 256;
        const long long second = std::min(first + 1, enlarged - 1);
        const int a = static_cast<int>(first / multiple);
        const int b = static_cast<int>(second / multiple);
        const int weight = a == b ? 0 : static_cast<int>(at % 256);
        taps[static_cast<std::size_t>(i)] = {a, weight == 0 ? a : b, weight};
    }
    return taps;
}

} // namespace zarv
