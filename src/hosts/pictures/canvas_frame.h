// The screen as the page's 640 x 480 canvas shows it: RGBA pixels kept from
// frame to frame, brought up to date from the machine's screen, with the
// rectangle that changed, so that only that much is converted and sent.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/console.h"
#include "platform/palette.h"

namespace zarv {

struct CanvasRect {
    int x = 0;
    int y = 0;
    int width = 0; // 0: nothing changed
    int height = 0;
};

class CanvasFrame {
public:
    static constexpr int width = 640;
    static constexpr int height = 480;

    CanvasFrame();

    // Brings the pixels up to date with the console's current screen, shown
    // in `colours`; the text screen's 400 rows are stretched to 480, a row
    // repeated every fifth. Returns the rectangle that changed.
    CanvasRect update(const Console& console, const std::array<PaletteColour, 16>& colours);

    // The last update's changes as a few bands of rows, each as wide as its
    // rows' changes: together they hold every change, and (where the
    // changes lie apart, as a line down the screen and one across it) far
    // fewer pixels than the one rectangle around them.
    std::span<const CanvasRect> changed_bands() const { return {bands_.data(), band_count_}; }

    // Red, green, blue and alpha bytes, row by row.
    const uint8_t* rgba() const { return reinterpret_cast<const uint8_t*>(pixels_.get()); }

private:
    CanvasRect update_graphics(const GraphicsScreen& screen, bool whole);
    CanvasRect update_text(const Console& console, bool whole);
    // A row's changed pixels as at most two runs of columns [first, end),
    // left to right (a line down the screen and another's pixels put back);
    // an end of 0: no run.
    struct RowRuns {
        int16_t first[2];
        int16_t end[2];
    };
    CanvasRect set_bands(const RowRuns* rows);

    // A band costs a call of the page's: past this many, neighbours merge,
    // and so do two whose union adds fewer pixels than this.
    static constexpr std::size_t most_bands = 8;
    static constexpr long band_cost_px = 4096;

    std::unique_ptr<uint32_t[]> pixels_;
    std::array<uint32_t, 16> colours_{}; // as the pixels hold them
    std::array<PaletteColour, 16> shown_colours_{};
    std::array<Plane, 4> shown_planes_{};
    std::array<uint32_t, screen_height_px> shown_row_writes_{}; // the screen's row_writes as shown
    TextScreen shown_text_;
    ScreenMode shown_mode_ = ScreenMode::text;
    std::array<CanvasRect, most_bands> bands_{};
    std::size_t band_count_ = 0;
    bool valid_ = false; // the pixels show something yet
};

} // namespace zarv
