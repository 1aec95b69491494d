// The pointing device.
#include "platform/pointer.h"

#include <utility>

#include "platform/graphics_screen.h"

namespace zarv {

bool press_pointer(Pointer& pointer, int x_px, int y_px)
{
    // Coordinates count from 0, so (639, 479) is the last point accepted; the narrowing casts
    // below rely on this check.
    if (!pointer.listening || x_px < 0 || x_px >= screen_width_px || y_px < 0 || y_px >= screen_height_px) {
        return false;
    }
    pointer.press = PointerPress{static_cast<int16_t>(x_px), static_cast<int16_t>(y_px)};
    return true;
}

std::optional<PointerPress> take_press(Pointer& pointer)
{
    // Emptying the slot while reading it keeps one press from being taken twice.
    return std::exchange(pointer.press, std::nullopt);
}

} // namespace zarv
