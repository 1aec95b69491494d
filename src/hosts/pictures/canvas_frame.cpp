// The canvas frame.
#include "hosts/pictures/canvas_frame.h"

#include <algorithm>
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
    // at a time. The rows and the columns of words that differ make the
    // rectangle.
    int first_row = whole ? 0 : height;
    int last_row = whole ? height - 1 : -1;
    int first_word = whole ? 0 : words_per_line;
    int last_word = whole ? words_per_line - 1 : -1;
    if (whole) {
        shown_row_writes_ = screen.row_writes;
    } else {
        for (int row = 0; row < height; ++row) {
            const auto index = static_cast<std::size_t>(row);
            if (screen.row_writes[index] == shown_row_writes_[index]) {
                continue;
            }
            shown_row_writes_[index] = screen.row_writes[index];
            const std::size_t line = index * plane_line_bytes;
            for (std::size_t p = 0; p < 4; ++p) {
                const uint8_t* now = screen.planes[p].data() + line;
                const uint8_t* shown = shown_planes_[p].data() + line;
                for (int word = 0; word < words_per_line; ++word) {
                    const std::size_t offset = static_cast<std::size_t>(word) * 8;
                    if (word_at(now + offset) != word_at(shown + offset)) {
                        first_row = std::min(first_row, row);
                        last_row = std::max(last_row, row);
                        first_word = std::min(first_word, word);
                        last_word = std::max(last_word, word);
                    }
                }
            }
        }
        if (last_row < 0) {
            return {};
        }
    }
    const auto& spread = spread_bits();
    const int first_byte = first_word * 8;
    const int end_byte = (last_word + 1) * 8;
    for (int y = first_row; y <= last_row; ++y) {
        uint32_t* out = pixels_.get() + static_cast<std::ptrdiff_t>(y) * width + first_byte * 8;
        for (int w = first_byte; w < end_byte; w += 8) {
            const std::size_t word = static_cast<std::size_t>(y * plane_line_bytes + w);
            // 64 pixels of colour 0 (most of a screen) at once.
            if ((word_at(screen.planes[0].data() + word) | word_at(screen.planes[1].data() + word) |
                 word_at(screen.planes[2].data() + word) | word_at(screen.planes[3].data() + word)) == 0) {
                std::fill_n(out, 64, colours_[0]);
                out += 64;
                continue;
            }
            for (std::size_t offset = word; offset < word + 8; ++offset) {
                const uint64_t indices = spread[screen.planes[0][offset]] | spread[screen.planes[1][offset]] << 1 |
                                         spread[screen.planes[2][offset]] << 2 | spread[screen.planes[3][offset]] << 3;
                for (unsigned i = 0; i < 8; ++i) {
                    *out++ = colours_[(indices >> (8 * i)) & 15U];
                }
            }
        }
        const std::size_t row = static_cast<std::size_t>(y * plane_line_bytes);
        for (std::size_t p = 0; p < 4; ++p) {
            std::memcpy(shown_planes_[p].data() + row + static_cast<std::size_t>(first_byte),
                        screen.planes[p].data() + row + static_cast<std::size_t>(first_byte),
                        static_cast<std::size_t>(end_byte - first_byte));
        }
    }
    return {first_byte * 8, first_row, (end_byte - first_byte) * 8, last_row - first_row + 1};
}

CanvasRect CanvasFrame::update_text(const Console& console, bool whole)
{
    // The text screen changes seldom (the farewell, the trap): it is drawn
    // whole whenever a cell changed.
    if (!whole && same_cells(console.text, shown_text_)) {
        return {};
    }
    shown_text_ = console.text;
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
