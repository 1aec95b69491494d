// Where control goes next: every screen returns the next screen to enter, a
// typed value that carries what that screen needs, and the screen loop enters
// it, so no chain of calls grows between screens.
#pragma once

#include <variant>

#include "platform/text.h"
#include "program/region_table.h"

namespace zarv {

struct StartUpScreen {};
struct MainMenuScreen {};
struct MapScreen {
    Region region;
};
struct InfoScreen {};
struct HelpScreen {};
struct QuizScreen {
    Text place_file;       // the place file asked, named by the trap when it fails
    Text question_line;    // "Welk land is dit ?" or "Welke stad is dit ?"
    Text region_label;     // the map screen's label, for the quiz's reports
    bool own_list = false; // the teacher's list in place of the place file
};
struct ExitScreen {};
struct ErrorTrapScreen {};

using NextScreen = std::variant<StartUpScreen, MainMenuScreen, MapScreen, InfoScreen, HelpScreen, QuizScreen,
                                ExitScreen, ErrorTrapScreen>;

} // namespace zarv
