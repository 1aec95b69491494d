// The title box, five rows of white text in the middle of the screen, drawn
// by the title animation and the info screen on every pass.
#pragma once

#include "platform/console.h"

namespace zarv {

// Leaves the foreground colour at 15 and the cursor at row 17, column 1.
void draw_title_box(Console& console);

} // namespace zarv
