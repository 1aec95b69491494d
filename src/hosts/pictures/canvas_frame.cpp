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

// Where a row's changes from word `from` to word `to` lie (both hold some).
struct Stretch {
    int first_byte;
    int end_byte;
    int16_t first_px;
    int16_t end_px;
};

Stretch stretch_of(const uint64_t* differs, int from, int to)
{
    // The word's bytes lie in memory order, the lowest leftmost; in a byte,
    // the highest bit is the leftmost pixel.
    const int low = std::countr_zero(differs[from]) / 8;
    const int high = 7 - std::countl_zero(differs[to]) / 8;
    Stretch stretch{};
    stretch.first_byte = from * 8 + low;
    stretch.end_byte = to * 8 + high + 1;
    stretch.first_px = static_cast<int16_t>(stretch.first_byte * 8 +
                                            std::countl_zero(static_cast<uint8_t>(differs[from] >> (8 * low))));
    stretch.end_px =
        static_cast<int16_t>(stretch.end_byte * 8 - std::countr_zero(static_cast<uint8_t>(differs[to] >> (8 * high))));
    return stretch;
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
    // compared with the one shown, the four planes together, eight bytes (64
    // pixels) at a time. Its changes make one run from the first changed
    // pixel to the last, or two where unchanged words lie between the first
    // changed ones and the rest: the title's line down the screen crosses
    // the title box, which puts back the last line's pixels further along.
    // Only the runs' bytes are converted. The page's build is optimised for
    // size, which calls rather than inlines small accessors: the loops below
    // run on plain pointers.
    RowRuns runs[height] = {};
    const uint64_t* spread = spread_bits().data();
    const uint32_t* colours = colours_.data();
    const uint8_t* const now[4] = {screen.planes[0].data(), screen.planes[1].data(), screen.planes[2].data(),
                                   screen.planes[3].data()};
    uint8_t* const shown[4] = {shown_planes_[0].data(), shown_planes_[1].data(), shown_planes_[2].data(),
                               shown_planes_[3].data()};
    const uint32_t* writes = screen.row_writes.data();
    uint32_t* shown_writes = shown_row_writes_.data();
    // Bytes [first_byte, end_byte) of a row, converted and kept as shown.
    const auto convert = [&](int row, int first_byte, int end_byte) {
        const std::ptrdiff_t line = static_cast<std::ptrdiff_t>(row) * plane_line_bytes;
        uint32_t* out = pixels_.get() + row * width + first_byte * 8;
        for (int w = first_byte; w < end_byte;) {
            const std::ptrdiff_t at = line + w;
            // 64 pixels of colour 0 (most of a screen) at once.
            if (w % 8 == 0 && w + 8 <= end_byte &&
                (word_at(now[0] + at) | word_at(now[1] + at) | word_at(now[2] + at) | word_at(now[3] + at)) == 0) {
                const uint32_t background = colours[0];
                for (uint32_t* end = out + 64; out < end; ++out) {
                    *out = background;
                }
                w += 8;
                continue;
            }
            const uint64_t indices =
                spread[now[0][at]] | spread[now[1][at]] << 1 | spread[now[2][at]] << 2 | spread[now[3][at]] << 3;
            for (unsigned i = 0; i < 8; ++i) {
                *out++ = colours[(indices >> (8 * i)) & 15U];
            }
            ++w;
        }
        // A few bytes, mostly: a loop costs less here than four calls.
        for (std::ptrdiff_t at = line + first_byte; at < line + end_byte; ++at) {
            shown[0][at] = now[0][at];
            shown[1][at] = now[1][at];
            shown[2][at] = now[2][at];
            shown[3][at] = now[3][at];
        }
    };
    for (int row = 0; row < height; ++row) {
        RowRuns& run = runs[row];
        if (whole) {
            shown_writes[row] = writes[row];
            run.first[0] = 0;
            run.end[0] = width;
            convert(row, 0, plane_line_bytes);
            continue;
        }
        if (writes[row] == shown_writes[row]) {
            continue;
        }
        shown_writes[row] = writes[row];
        const std::ptrdiff_t line = static_cast<std::ptrdiff_t>(row) * plane_line_bytes;
        uint64_t differs[words_per_line];
        for (int word = 0; word < words_per_line; ++word) {
            const std::ptrdiff_t at = line + 8 * word;
            differs[word] =
                (word_at(now[0] + at) ^ word_at(shown[0] + at)) | (word_at(now[1] + at) ^ word_at(shown[1] + at)) |
                (word_at(now[2] + at) ^ word_at(shown[2] + at)) | (word_at(now[3] + at) ^ word_at(shown[3] + at));
        }
        int first_word = 0;
        while (first_word < words_per_line && differs[first_word] == 0) {
            ++first_word;
        }
        if (first_word == words_per_line) {
            continue;
        }
        int last_word = words_per_line - 1;
        while (differs[last_word] == 0) {
            --last_word;
        }
        int first_end = first_word; // the last word of the first run of changed words
        while (first_end < last_word && differs[first_end + 1] != 0) {
            ++first_end;
        }
        int second = first_end + 1; // the first changed word after it
        while (second <= last_word && differs[second] == 0) {
            ++second;
        }
        const int last_of_first = second <= last_word ? first_end : last_word;
        const Stretch a = stretch_of(differs, first_word, last_of_first);
        run.first[0] = a.first_px;
        run.end[0] = a.end_px;
        convert(row, a.first_byte, a.end_byte);
        if (second <= last_word) {
            const Stretch b = stretch_of(differs, second, last_word);
            run.first[1] = b.first_px;
            run.end[1] = b.end_px;
            convert(row, b.first_byte, b.end_byte);
        }
    }
    return set_bands(runs);
}

// Runs of the same columns in rows next to each other make one band. Then
// the two neighbours whose union adds the fewest unchanged pixels merge
// (every pixel in a band is up to date, changed or not), as long as there
// are too many bands or that costs less than another band would: a line
// down the screen that crosses lines of its own colour stays one band.
// Returns the rectangle around them all.
CanvasRect CanvasFrame::set_bands(const RowRuns* rows)
{
    constexpr int most_raw = 64;
    CanvasRect raw[most_raw];
    int count = 0;
    const auto merged = [&raw](int i) {
        const CanvasRect& a = raw[i];
        const CanvasRect& b = raw[i + 1];
        const int left = a.x < b.x ? a.x : b.x;
        const int right = a.x + a.width > b.x + b.width ? a.x + a.width : b.x + b.width;
        const int top = a.y < b.y ? a.y : b.y;
        const int bottom = a.y + a.height > b.y + b.height ? a.y + a.height : b.y + b.height;
        return CanvasRect{left, top, right - left, bottom - top};
    };
    // What merging band i with the next adds: the pixels of their union
    // that neither holds (less than none where merged bands overlap).
    const auto cost = [&](int i) {
        const CanvasRect u = merged(i);
        return static_cast<long>(u.width) * u.height - static_cast<long>(raw[i].width) * raw[i].height -
               static_cast<long>(raw[i + 1].width) * raw[i + 1].height;
    };
    // The pair that costs least, or -1 where there is no pair.
    const auto cheapest = [&](long& best_cost) {
        int best = -1;
        best_cost = 0;
        for (int i = 0; i + 1 < count; ++i) {
            const long c = cost(i);
            if (best < 0 || c < best_cost) {
                best = i;
                best_cost = c;
            }
        }
        return best;
    };
    const auto merge = [&](int i) {
        raw[i] = merged(i);
        for (int k = i + 1; k + 1 < count; ++k) {
            raw[k] = raw[k + 1];
        }
        --count;
    };
    int left = width;
    int top = height;
    int right = 0;
    int bottom = 0;
    int open[2] = {-1, -1}; // the bands that the last row's runs ended
    for (int row = 0; row < height; ++row) {
        int ended[2] = {-1, -1};
        for (int k = 0; k < 2 && rows[row].end[k] != 0; ++k) {
            const int x = rows[row].first[k];
            const int w = rows[row].end[k] - x;
            left = x < left ? x : left;
            top = row < top ? row : top;
            right = x + w > right ? x + w : right;
            bottom = row + 1;
            int into = -1;
            for (const int band : open) {
                if (band >= 0 && raw[band].x == x && raw[band].width == w) {
                    into = band;
                }
            }
            if (into >= 0) {
                ++raw[into].height;
                ended[k] = into;
                continue;
            }
            if (count == most_raw) {
                // Too scattered: the cheapest pair merges to make room, and
                // the runs to come start bands of their own.
                long ignored = 0;
                merge(cheapest(ignored));
                open[0] = open[1] = ended[0] = -1;
            }
            raw[count] = {x, row, w, 1};
            ended[k] = count++;
        }
        open[0] = ended[0];
        open[1] = ended[1];
    }
    if (bottom == 0) {
        band_count_ = 0;
        return {};
    }
    for (;;) {
        long best_cost = 0;
        const int best = cheapest(best_cost);
        if (best < 0 || (count <= static_cast<int>(most_bands) && best_cost > band_cost_px)) {
            break;
        }
        merge(best);
    }
    for (int i = 0; i < count; ++i) {
        bands_[static_cast<std::size_t>(i)] = raw[i];
    }
    band_count_ = static_cast<std::size_t>(count);
    return {left, top, right - left, bottom - top};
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
