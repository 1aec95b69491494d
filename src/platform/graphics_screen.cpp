// Drawing on the graphics screen: lines, circles, pixel blocks and plane writes.
#include "platform/graphics_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/errors.h"

namespace zarv {

namespace {

bool on_screen(int x, int y)
{
    return x >= 0 && x < screen_width_px && y >= 0 && y < screen_height_px;
}

void set_pixel(GraphicsScreen& screen, int x, int y, uint8_t colour)
{
    if (on_screen(x, y)) {
        screen.pixels[static_cast<std::size_t>(y * screen_width_px + x)] = colour;
    }
}

// Byte k of a block image: word k / 2, low byte first.
uint8_t storage_byte(ConstBlockStorage storage, std::size_t k)
{
    const auto word = static_cast<uint16_t>(storage[k / 2]);
    return static_cast<uint8_t>(k % 2 == 0 ? word & 0xFF : word >> 8);
}

void set_storage_byte(BlockStorage storage, std::size_t k, uint8_t value)
{
    auto word = static_cast<uint16_t>(storage[k / 2]);
    word = k % 2 == 0 ? static_cast<uint16_t>((word & 0xFF00) | value)
                      : static_cast<uint16_t>((word & 0x00FF) | (value << 8));
    storage[k / 2] = static_cast<int16_t>(word);
}

} // namespace

void draw_line(GraphicsScreen& screen, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour)
{
    if (y1 == y2) {
        if (y1 < 0 || y1 >= screen_height_px) {
            return;
        }
        const int from = std::max(0, static_cast<int>(std::min(x1, x2)));
        const int to = std::min(screen_width_px - 1, static_cast<int>(std::max(x1, x2)));
        if (from <= to) {
            auto row = screen.pixels.begin() + y1 * screen_width_px;
            std::fill(row + from, row + to + 1, colour);
        }
        return;
    }
    if (x1 == x2) {
        if (x1 < 0 || x1 >= screen_width_px) {
            return;
        }
        const int from = std::max(0, static_cast<int>(std::min(y1, y2)));
        const int to = std::min(screen_height_px - 1, static_cast<int>(std::max(y1, y2)));
        for (int y = from; y <= to; ++y) {
            screen.pixels[static_cast<std::size_t>(y * screen_width_px + x1)] = colour;
        }
        return;
    }
    // Any other slope: Bresenham, clipped point by point. The quiz draws none.
    int x = x1;
    int y = y1;
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        set_pixel(screen, x, y, colour);
        if (x == x2 && y == y2) {
            break;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void draw_circle(GraphicsScreen& screen, int16_t cx, int16_t cy, double radius, uint8_t colour)
{
    const long r = std::lround(std::nearbyint(radius));
    long x = 0;
    long y = r;
    long d = 1 - r;
    for (;;) {
        const long points[8][2] = {{cx + x, cy + y}, {cx - x, cy + y}, {cx + x, cy - y}, {cx - x, cy - y},
                                   {cx + y, cy + x}, {cx - y, cy + x}, {cx + y, cy - x}, {cx - y, cy - x}};
        for (const auto& p : points) {
            set_pixel(screen, static_cast<int>(p[0]), static_cast<int>(p[1]), colour); // clips
        }
        if (x >= y) {
            break;
        }
        if (d >= 0) {
            d += 2 * x - 2 * y + 5;
            --y;
        } else {
            d += 2 * x + 3;
        }
        ++x;
    }
}

std::size_t block_image_bytes(int width, int height)
{
    return 4 + 4 * static_cast<std::size_t>(height) * static_cast<std::size_t>((width + 7) / 8);
}

void capture_block(const GraphicsScreen& screen, int16_t x1, int16_t y1, int16_t x2, int16_t y2, BlockStorage storage)
{
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    const int width = std::abs(x2 - x1) + 1;
    const int height = std::abs(y2 - y1) + 1;
    if (storage.size() * 2 < block_image_bytes(width, height)) {
        raise_error(ErrorCode::illegal_function_call);
    }
    storage[0] = static_cast<int16_t>(width);
    storage[1] = static_cast<int16_t>(height);
    const int row_bytes = (width + 7) / 8;
    std::size_t k = 4;
    for (int j = 0; j < height; ++j) {
        for (int plane = 0; plane < 4; ++plane) {
            for (int b = 0; b < row_bytes; ++b) {
                uint8_t byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int i = b * 8 + bit;
                    const int x = left + i;
                    const int y = top + j;
                    // Pixels off the screen are captured as colour 0.
                    if (i < width && on_screen(x, y) && ((pixel_at(screen, x, y) >> plane) & 1) != 0) {
                        byte = static_cast<uint8_t>(byte | (0x80 >> bit));
                    }
                }
                set_storage_byte(storage, k++, byte);
            }
        }
    }
}

void put_block_xor(GraphicsScreen& screen, int16_t x, int16_t y, ConstBlockStorage storage)
{
    if (storage.size() < 2) {
        raise_error(ErrorCode::illegal_function_call);
    }
    const int width = storage[0];
    const int height = storage[1];
    if (width < 1 || height < 1 || storage.size() * 2 < block_image_bytes(width, height) || x < 0 || y < 0 ||
        x + width - 1 >= screen_width_px || y + height - 1 >= screen_height_px) {
        raise_error(ErrorCode::illegal_function_call);
    }
    const int row_bytes = (width + 7) / 8;
    for (int j = 0; j < height; ++j) {
        const std::size_t row_start = 4 + static_cast<std::size_t>(j * 4 * row_bytes);
        for (int i = 0; i < width; ++i) {
            uint8_t colour = 0;
            for (int plane = 0; plane < 4; ++plane) {
                const uint8_t byte =
                    storage_byte(storage, row_start + static_cast<std::size_t>(plane * row_bytes + i / 8));
                if (((byte >> (7 - i % 8)) & 1) != 0) {
                    colour = static_cast<uint8_t>(colour | (1 << plane));
                }
            }
            auto& pixel = screen.pixels[static_cast<std::size_t>((y + j) * screen_width_px + x + i)];
            pixel = static_cast<uint8_t>(pixel ^ colour);
        }
    }
}

void select_planes(GraphicsScreen& screen, int16_t mask)
{
    screen.plane_mask = static_cast<uint8_t>(mask);
}

void blank_pixel_rows(GraphicsScreen& screen, int first_y, int last_y)
{
    auto begin = screen.pixels.begin() + first_y * screen_width_px;
    auto end = screen.pixels.begin() + (last_y + 1) * screen_width_px;
    std::fill(begin, end, uint8_t{0});
}

void move_pixel_rows_up(GraphicsScreen& screen, int first_y, int last_y, int distance)
{
    auto begin = screen.pixels.begin() + first_y * screen_width_px;
    auto end = screen.pixels.begin() + (last_y + 1) * screen_width_px;
    std::copy(begin, end, begin - distance * screen_width_px);
}

void draw_glyph_cell(GraphicsScreen& screen, int x, int y, const std::array<uint8_t, 16>& glyph, uint8_t colour)
{
    uint8_t* row = screen.pixels.data() + y * screen_width_px + x;
    for (const uint8_t bits : glyph) {
        const uint64_t eight = plane_expansion[bits] * colour;
        std::memcpy(row, &eight, sizeof eight);
        row += screen_width_px;
    }
}

} // namespace zarv
