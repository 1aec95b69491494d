// The main menu and the region map screens.
#include "menus/main_menu.h"

#include "maps/picture_loader.h"

namespace zarv {

void draw_menu_header(Console& console)
{
    set_colour(console, 3);
    print_line_at(console, 1, 1, "                       ZOQ-SOFTWARE's ZARV Quiz ver.1.0");
    set_colour(console, 4);
    draw_line(console, 1, 32, 640, 32);
}

// Splits the screen at x = 310: the title and choices go in the left column, the map to the right
// of it above y = 400. The lines go over the picture, so this has to run after load_map_picture,
// which would decode over them.
void draw_map_frame(Console& console)
{
    set_colour(console, 3);
    print_line_at(console, 1, 1, "   ZOQ-SOFTWARE's ZARV Quiz ver.1.0");
    set_colour(console, 4);
    draw_line(console, 1, 32, 310, 32);
    draw_line(console, 310, 1, 310, 440);
    draw_line(console, 310, 400, 640, 400);
}

void menu_pass(Machine& machine, ProgramState& state)
{
    set_colour(machine.console, next_line_colour(state));
    // A random number of 0.5 gives 0.5 * 150 + 260 = 335. Nothing is erased between passes, so the
    // lines pile up in this band.
    const int16_t y = round_to_int16(static_cast<double>(next_random(machine.random)) * 150.0 + 260.0);
    draw_line(machine.console, 1, y, 640, y);
}

NextScreen main_menu(Machine& machine, ProgramState& state)
{
    Console& console = machine.console;
    clear_screen(console);
    draw_menu_header(console);
    set_colour(console, 7);
    for (const Region& region : region_table()) {
        print_line_at(console, region.menu_row, 5, region.menu_label);
    }
    print_line_at(console, 5, 45, "I - INFO");
    print_line_at(console, 7, 45, "H - HELP");
    print_line_at(console, 9, 45, "E - EINDE");
    // The colour sequence starts afresh on each entry, whatever screen used line_colour before.
    state.line_colour = 0;
    for (;;) {
        menu_pass(machine, state);
        const Text key = poll_key(machine);
        if (!key_pressed(key)) {
            continue;
        }
        // The regions' keys come before the fixed letters, so a region whose key were "i" would
        // win over INFO.
        for (const Region& region : region_table()) {
            if (key == region.key) {
                return MapScreen{region};
            }
        }
        if (key == "i" || key == "I") {
            return InfoScreen{};
        }
        if (key == "h" || key == "H") {
            return HelpScreen{};
        }
        if (key == "e" || key == "E" || key == char_text(key_escape)) {
            return ExitScreen{};
        }
        // Any other key: the lines go on, the menu is not redrawn.
    }
}

NextScreen show_map_screen(Machine& machine, const ProgramState& state, const Region& region)
{
    Console& console = machine.console;
    clear_screen(console);
    // The picture comes before frame and label, which are drawn on top of it.
    load_map_picture(machine, region.map_picture_file);
    draw_map_frame(console);
    // draw_map_frame left the colour at 4, so the 15 set by load_map_picture has to be set again.
    set_colour(console, 15);
    print_line_at(console, 27, 55, region.map_screen_label);
    // A teacher's list for this region is asked where its cities would be.
    const OwnList* list = state.own_list && state.own_list->region_key == region.key ? &*state.own_list : nullptr;
    // The last member tells the quiz whether its file is the teacher's list (true) or one of the
    // region's own (false).
    const QuizScreen city_quiz = list != nullptr
                                     ? QuizScreen{list->file_name, list->question_line, region.map_screen_label, true}
                                     : QuizScreen{region.city_file, city_question, region.map_screen_label, false};
    // With no country file there is nothing to choose: the city quiz follows without waiting for a
    // key, and a teacher's list is asked here even if it is marked in_place_of_countries.
    if (region.country_file.empty()) {
        return city_quiz;
    }
    print_line_at(console, 4, 1, "1 - Landen");
    print_line_at(console, 6, 1, "2 - Steden");
    for (;;) {
        const Text key = poll_key(machine);
        if (!key_pressed(key)) {
            continue;
        }
        if (key == "1") {
            // Such a list trades places with the countries: key 1 asks the list, and key 2 the
            // region's own cities, which city_quiz no longer holds.
            if (list != nullptr && list->in_place_of_countries) {
                return city_quiz;
            }
            return QuizScreen{region.country_file, country_question, region.map_screen_label, false};
        }
        if (key == "2") {
            if (list != nullptr && list->in_place_of_countries) {
                return QuizScreen{region.city_file, city_question, region.map_screen_label, false};
            }
            return city_quiz;
        }
        if (key == char_text(key_escape)) {
            return MainMenuScreen{};
        }
    }
}

} // namespace zarv
