// The pointing device: a position on the graphics screen and a press, the
// way of asking "Waar ligt ...?" is answered with. Hosts press it from a
// click, a tap or a script's point token; the quiz takes the press.
//
// The device listens only while a pointing question awaits its answer or
// its verdict is shown: a press at any other moment is dropped, so that a
// click on a menu or on the classic quiz changes nothing.
#pragma once

#include <cstdint>
#include <optional>

namespace zarv {

struct PointerPress {
    int16_t x_px = 0;
    int16_t y_px = 0;
};

struct Pointer {
    bool listening = false;
    // One press waits at most: a second one before the first is taken replaces it.
    std::optional<PointerPress> press;
};

// For hosts: a press at (x, y). Dropped (false) when the device does not
// listen or the point lies off the 640 x 480 screen.
bool press_pointer(Pointer& pointer, int x_px, int y_px);

// The waiting press, taken; nothing when none waits.
std::optional<PointerPress> take_press(Pointer& pointer);

} // namespace zarv
