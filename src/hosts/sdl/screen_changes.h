// What the window shows, kept to find what changed on the machine's screen
// since: the screen as last shown in the model's own terms (planes and row
// write counts, text cells), and as palette indices, changed parts only
// brought up to date.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/pictures/screen_image.h"
#include "platform/console.h"

namespace zarv {

// One stretch of changed picture pixels: columns [x0, x1] of rows [y0, y1].
struct Change {
    int x0, x1, y0, y1;
    bool operator==(const Change&) const = default;
};

// More changed stretches than this in one frame are sent as one rectangle.
constexpr std::size_t most_changes = 64;

class ShownScreen {
public:
    // Whether anything has been shown yet.
    bool valid() const { return valid_; }
    // Sizes the kept picture for the console's screen; true when it had to
    // (a first frame, another screen or height), so that all is to be drawn.
    bool match(const Console& console);
    // Brings the kept picture up to date with `console` and tells what
    // changed: everything when `whole`. Adjacent rows of the same columns
    // come as one stretch.
    const std::vector<Change>& find_changes(const Console& console, bool whole);
    const IndexedImage& picture() const { return picture_; }
    // Touches the kept picture's memory once, before the first frame.
    void ready_memory();

private:
    void add(int x0, int x1, int y0, int y1);

    ScreenMode mode_ = ScreenMode::text;
    bool valid_ = false;
    std::array<Plane, 4> planes_{};
    std::array<uint32_t, screen_height_px> row_writes_{};
    TextScreen text_;
    IndexedImage picture_;
    std::vector<Change> changes_;
};

} // namespace zarv
