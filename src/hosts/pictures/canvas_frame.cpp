// The canvas frame.
#include "hosts/pictures/canvas_frame.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "hosts/pictures/screen_image.h"

namespace zarv {

namespace {

constexpr int words_per_line = plane_line_bytes / 8;

// Byte i of spread[b] is bit 7 - i of b: the eight pixels of a plane byte,
// leftmost first, one byte each.
const std::array<uint64_t, 256>& spread_bits()
{
    static const std::array<uint64_t, 256> table = [] {
        std::array<uint64_t, 256> spread{};
        for (unsigned b = 0; b < 256; ++b) {
            for (unsigned i = 0; i < 8; ++i) {
                spread[b] |= static_cast<uint64_t>((b >> (7 - i)) & 1U) << (8 * i);
            }
        }
        return spread;
    }();
    return table;
}

uint64_t word_at(const uint8_t* bytes)
{
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

bool same_cells(const TextScreen& a, const TextScreen& b)
{
    return std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), [](const TextCell& x, const TextCell& y) {
        return x.character == y.character && x.foreground == y.foreground && x.background == y.background &&
               x.blink == y.blink;
    });
}

bool same_colours(const std::array<PaletteColour, 16>& a, const std::array<PaletteColour, 16>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), [](const PaletteColour& x, const PaletteColour& y) {
        return x.red == y.red && x.green == y.green && x.blue == y.blue;
    });
}

} // namespace

// Every pixel is written before the first frame is shown.
CanvasFrame::CanvasFrame() : pixels_(new uint32_t[static_cast<std::size_t>(width * height)]) {}

CanvasRect CanvasFrame::update(const Console& console, const std::array<PaletteColour, 16>& colours)
{
    const bool whole = !valid_ || console.mode != shown_mode_ || !same_colours(colours, shown_colours_);
    if (whole) {
        shown_colours_ = colours;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // Memory order red, green, blue, alpha: the canvas's ImageData.
            colours_[i] = static_cast<uint32_t>(colours[i].red) | static_cast<uint32_t>(colours[i].green) << 8 |
                          static_cast<uint32_t>(colours[i].blue) << 16 | 0xff000000U;
        }
    }
    valid_ = true;
    shown_mode_ = console.mode;
    return console.mode == ScreenMode::graphics ? update_graphics(console.graphics, whole)
                                                : update_text(console, whole);
}

CanvasRect CanvasFrame::update_graphics(const GraphicsScreen& screen, bool whole)
{
    // Only a row written to since it was shown can have changed (every
    // write to the planes counts the rows it touches); such a row is
    // compared with the one shown, plane by plane, eight bytes (64 pixels)
    // at a time, and converted from its first to its last changed byte. Its
    // band starts at its first changed pixel and ends after its last: a line
    // down the screen is sent one pixel wide.
    std::array<int16_t, height> first_px{};
    std::array<int16_t, height> end_px{};
    const auto& spread = spread_bits();
    for (int row = 0; row < height; ++row) {
        const auto index = static_cast<std::size_t>(row);
        end_px[index] = 0;
        int first_byte = 0;
        int end_byte = plane_line_bytes;
        int first_pixel = 0;
        int end_pixel = width;
        const std::size_t line = index * plane_line_bytes;
        if (!whole) {
            if (screen.row_writes[index] == shown_row_writes_[index]) {
                continue;
            }
            first_byte = plane_line_bytes;
            end_byte = 0;
            // The differences first, word by word without a branch (which
            // the compiler can do in vector registers), then where they lie.
            std::array<uint64_t, words_per_line> differs{};
            for (std::size_t p = 0; p < 4; ++p) {
                const uint8_t* now = screen.planes[p].data() + line;
                const uint8_t* shown = shown_planes_[p].data() + line;
                for (std::size_t word = 0; word < differs.size(); ++word) {
                    differs[word] |= word_at(now + 8 * word) ^ word_at(shown + 8 * word);
                }
            }
            int first_word = 0;
            while (first_word < words_per_line && differs[static_cast<std::size_t>(first_word)] == 0) {
                ++first_word;
            }
            if (first_word < words_per_line) {
                int last_word = words_per_line - 1;
                while (differs[static_cast<std::size_t>(last_word)] == 0) {
                    --last_word;
                }
                // The word's bytes lie in memory order, the lowest leftmost;
                // in a byte, the highest bit is the leftmost pixel.
                const uint64_t first = differs[static_cast<std::size_t>(first_word)];
                const uint64_t last = differs[static_cast<std::size_t>(last_word)];
                const int low = std::countr_zero(first) / 8;
                const int high = 7 - std::countl_zero(last) / 8;
                first_byte = first_word * 8 + low;
                first_pixel = first_byte * 8 + std::countl_zero(static_cast<uint8_t>(first >> (8 * low)));
                end_byte = last_word * 8 + high + 1;
                end_pixel = end_byte * 8 - std::countr_zero(static_cast<uint8_t>(last >> (8 * high)));
            }
        }
        shown_row_writes_[index] = screen.row_writes[index];
        if (end_byte <= first_byte) {
            continue;
        }
        first_px[index] = static_cast<int16_t>(first_pixel);
        end_px[index] = static_cast<int16_t>(end_pixel);
        uint32_t* out = pixels_.get() + static_cast<std::ptrdiff_t>(row) * width + first_byte * 8;
        for (int w = first_byte; w < end_byte;) {
            const std::size_t at = line + static_cast<std::size_t>(w);
            // 64 pixels of colour 0 (most of a screen) at once.
            if (w % 8 == 0 && w + 8 <= end_byte &&
                (word_at(screen.planes[0].data() + at) | word_at(screen.planes[1].data() + at) |
                 word_at(screen.planes[2].data() + at) | word_at(screen.planes[3].data() + at)) == 0) {
                std::fill_n(out, 64, colours_[0]);
                out += 64;
                w += 8;
                continue;
            }
            const uint64_t indices = spread[screen.planes[0][at]] | spread[screen.planes[1][at]] << 1 |
                                     spread[screen.planes[2][at]] << 2 | spread[screen.planes[3][at]] << 3;
            for (unsigned i = 0; i < 8; ++i) {
                *out++ = colours_[(indices >> (8 * i)) & 15U];
            }
            ++w;
        }
        for (std::size_t p = 0; p < 4; ++p) {
            std::memcpy(shown_planes_[p].data() + line + static_cast<std::size_t>(first_byte),
                        screen.planes[p].data() + line + static_cast<std::size_t>(first_byte),
                        static_cast<std::size_t>(end_byte - first_byte));
        }
    }
    return set_bands(first_px, end_px);
}

// Rows next to each other with the same changed columns make one band.
// Then the two neighbours whose union adds the fewest unchanged pixels
// merge (every pixel in a band is up to date, changed or not), as long as
// there are too many bands or that costs less than another band would: a
// line down the screen that crosses lines of its own colour stays one band.
// Returns the rectangle around them all.
CanvasRect CanvasFrame::set_bands(const std::array<int16_t, height>& first_px,
                                  const std::array<int16_t, height>& end_px)
{
    constexpr std::size_t most_raw = 64;
    std::array<CanvasRect, most_raw> raw{};
    std::size_t count = 0;
    CanvasRect all{width, height, 0, 0};
    int all_right = 0;
    int all_bottom = 0;
    for (int row = 0; row < height; ++row) {
        const auto index = static_cast<std::size_t>(row);
        if (end_px[index] == 0) {
            continue;
        }
        const int x = first_px[index];
        const int w = end_px[index] - x;
        all.x = std::min(all.x, x);
        all.y = std::min(all.y, row);
        all_right = std::max(all_right, x + w);
        all_bottom = row + 1;
        if (count > 0 && raw[count - 1].y + raw[count - 1].height == row && raw[count - 1].x == x &&
            raw[count - 1].width == w) {
            ++raw[count - 1].height;
        } else if (count < most_raw) {
            raw[count++] = {x, row, w, 1};
        } else {
            count = most_raw + 1; // too scattered for bands
        }
    }
    if (all_bottom == 0) {
        band_count_ = 0;
        return {};
    }
    all.width = all_right - all.x;
    all.height = all_bottom - all.y;
    if (count > most_raw) {
        bands_[0] = all;
        band_count_ = 1;
        return all;
    }
    const auto area = [](const CanvasRect& r) { return static_cast<long>(r.width) * r.height; };
    const auto merged = [](const CanvasRect& a, const CanvasRect& b) {
        const int left = std::min(a.x, b.x);
        const int right = std::max(a.x + a.width, b.x + b.width);
        return CanvasRect{left, a.y, right - left, b.y + b.height - a.y};
    };
    for (;;) {
        std::size_t best = 0;
        long best_cost = -1;
        for (std::size_t i = 0; i + 1 < count; ++i) {
            const long cost = area(merged(raw[i], raw[i + 1])) - area(raw[i]) - area(raw[i + 1]);
            if (best_cost < 0 || cost < best_cost) {
                best = i;
                best_cost = cost;
            }
        }
        if (best_cost < 0 || (count <= most_bands && best_cost > band_cost_px)) {
            break;
        }
        raw[best] = merged(raw[best], raw[best + 1]);
        std::copy(raw.begin() + static_cast<std::ptrdiff_t>(best) + 2, raw.begin() + static_cast<std::ptrdiff_t>(count),
                  raw.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        --count;
    }
    std::copy_n(raw.begin(), count, bands_.begin());
    band_count_ = count;
    return all;
}

CanvasRect CanvasFrame::update_text(const Console& console, bool whole)
{
    // The text screen changes seldom (the farewell, the trap): it is drawn
    // whole whenever a cell changed.
    if (!whole && same_cells(console.text, shown_text_)) {
        band_count_ = 0;
        return {};
    }
    shown_text_ = console.text;
    bands_[0] = {0, 0, width, height};
    band_count_ = 1;
    const IndexedImage image = screen_image(console);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = image.pixels.data() + static_cast<std::ptrdiff_t>(y * image.height / height) * image.width;
        uint32_t* out = pixels_.get() + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            out[x] = colours_[in[x * image.width / width] & 15U];
        }
    }
    return {0, 0, width, height};
}

} // namespace zarv
