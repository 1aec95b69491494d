// The farewell screen: a patterned text screen with the program's name in a
// red block.
#include <array>

#include "frame/program_end.h"

namespace zarv {

namespace {
// Paints the goodbye in layers, each drawn over the one before: 22 full rows of shade, a solid
// block on rows 4 to 18, then the labels. Control leaves through end_program, so no next screen is
// handed back.
constexpr char medium_shade = '\xB2';
constexpr char full_block = '\xDB';
constexpr char horizontal_rule = '\xC4';
} // namespace

NextScreen show_exit_screen(Machine& machine)
{
    Console& console = machine.console;
    run_command(machine, "break on");
    clear_screen(console);
    set_screen_mode(console, ScreenMode::text);
    set_colour(console, 1);
    for (int i = 0; i < 22; ++i) {
        print_line(console, repeat_char(80, Text(1, medium_shade)));
    }
    set_colour(console, 4);
    for (int16_t row = 4; row <= 18; ++row) {
        print_line_at(console, row, 20, repeat_char(40, Text(1, full_block)));
    }
    // The second colour repeats the block's 4, so the label cells blend into it.
    set_colour(console, 14, 4);
    struct Label {
        int16_t row;
        int16_t column;
        Text text;
    };
    const std::array<Label, 5> labels = {{
        {4, 34, "ZARV QUIZ - 1"},
        {6, 38, "door"},
        {8, 34, "ZOQ-SOFTWARE"},
        {10, 20, repeat_char(40, Text(1, horizontal_rule))},
        {12, 35, "TOT STRAKS"},
    }};
    for (const Label& label : labels) {
        print_line_at(console, label.row, label.column, label.text);
    }
    // Row 23 is the first below the 22 patterned rows, which keeps later output off the picture.
    move_cursor(console, 23, 1);
    end_program(machine);
}

} // namespace zarv
