// The screen as text, for tests and for the terminal after the program ends.
#pragma once

#include <string>

#include "platform/console.h"

namespace zarv {

// The text grid of the current screen as UTF-8, one line of 80 characters
// per row: 30 rows on the graphics screen (the characters written there since
// the last clear), 25 on the text screen.
std::string cells_text(const Console& console);

// The text screen as the terminal should keep it: trailing blanks trimmed,
// every row above the cursor's kept and empty rows below it dropped, with
// ANSI colours when `ansi` is set.
std::string text_screen_dump(const TextScreen& screen, int cursor_row, bool ansi);

} // namespace zarv
