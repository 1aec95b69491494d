// What a host leaves on the terminal when the program has ended: the text
// screen, and the platform's message for a failure that no trap took.
#pragma once

#include "platform/console.h"

namespace zarv {

// Writes the text screen to standard output when `with_screen` is set and it
// is the current screen (ANSI colours only on a terminal), then an untrapped
// failure's message and, when `prompt` is set and both standard input and
// output are the console, asks for a key before returning to the system.
void finish_on_terminal(const Console& console, const Text& untrapped_message, bool prompt, bool with_screen = true);

} // namespace zarv
