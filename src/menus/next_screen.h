// Where control goes next: every screen returns the next screen to enter, and
// the screen loop enters it, so no chain of calls grows between screens.
#pragma once

#include <cstdint>

#include "platform/text.h"

namespace zarv {

enum class ScreenId : uint8_t {
    start_up,
    main_menu,
    map_screen,
    info_screen,
    help_viewer,
    quiz,
    exit_screen,
    error_trap,
};

struct NextScreen {
    ScreenId id = ScreenId::main_menu;
    int16_t region = 0; // map_screen: 1 to 6
    Text question_line; // quiz: "Welk land is dit ?" or "Welke stad is dit ?"
};

inline NextScreen go_to(ScreenId id)
{
    NextScreen next;
    next.id = id;
    return next;
}

} // namespace zarv
