// The title box.
#include "menus/title_box.h"

#include <array>

namespace zarv {

// Prints five texts of 14 characters each at rows 12 to 16, so every row covers the same columns,
// 35 to 48.
void draw_title_box(Console& console)
{
    static const std::array<Text, 5> rows = {
        "              ", " ZOQ-SOFTWARE ", "              ", "  ZARV  QUIZ  ", "              ",
    };
    set_colour(console, 15);
    int16_t row = 12;
    for (const Text& text : rows) {
        print_line_at(console, row++, 35, text);
    }
}

} // namespace zarv
