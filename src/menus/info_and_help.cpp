// The info screen and the help viewer.
#include "menus/info_and_help.h"

#include <array>

#include "menus/title_box.h"

namespace zarv {

namespace {

constexpr int16_t help_file_number = 3;

// Reads the next page's 27 items of file 3 and writes them from the cursor on.
void show_help_page(Machine& machine, std::array<Text, help_page_lines + 1>& help_lines)
{
    for (std::size_t i = 1; i <= help_page_lines; ++i) {
        help_lines[i] = read_text_item(machine.files, help_file_number);
        print_line(machine.console, help_lines[i]);
    }
}

// Waits for Esc or a key text whose last byte is `turn`.
bool wait_for_turn_or_escape(Machine& machine, char turn)
{
    for (;;) {
        const Text key = poll_key(machine);
        if (compare_text(key, Text{}) <= 0) {
            continue;
        }
        if (key == char_text(key_escape)) {
            return false;
        }
        if (key.back() == turn) {
            return true;
        }
    }
}

} // namespace

NextScreen show_info_screen(Machine& machine, ProgramState& state)
{
    Console& console = machine.console;
    clear_screen(console);
    state.line_colour = 0;
    for (;;) {
        const int16_t colour = next_line_colour(state);
        const int16_t y = round_to_int16(static_cast<double>(next_random(machine.random)) * 440.0);
        set_colour(console, colour);
        draw_line(console, 1, y, 640, y);
        draw_title_box(console);
        if (key_pressed(poll_key(machine))) {
            return MainMenuScreen{};
        }
    }
}

NextScreen show_help_viewer(Machine& machine)
{
    Console& console = machine.console;
    std::array<Text, help_page_lines + 1> help_lines;
    for (;;) {
        clear_screen(console);
        set_colour(console, 13);
        open_for_input(machine.files, help_file_name, help_file_number);
        show_help_page(machine, help_lines);
        // The arrow keys' texts end in "M" (right) and "K" (left).
        if (!wait_for_turn_or_escape(machine, 'M')) {
            close_file(machine.files, help_file_number);
            return MainMenuScreen{};
        }
        clear_screen(console);
        show_help_page(machine, help_lines);
        close_file(machine.files, help_file_number);
        if (!wait_for_turn_or_escape(machine, 'K')) {
            return MainMenuScreen{};
        }
    }
}

} // namespace zarv
