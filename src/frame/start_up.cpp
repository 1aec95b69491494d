// Start-up and the title screen: coloured lines pile up behind the title box
// until a key is pressed.
#include "frame/start_up.h"

#include "menus/title_box.h"
#include "platform/host.h"

namespace zarv {

namespace {

// Arms the error trap, seeds the random numbers from the clock, captures the marker and repeats
// title passes until a key leads to the main menu. The passes don't clear the screen, so their
// lines add up.
ClockReading read_clock(Machine& machine)
{
    return machine.host != nullptr ? machine.host->read_clock() : ClockReading{};
}

} // namespace

// The title box's first pass covers the circles.
void make_marker_sprite(Machine& machine, ProgramState& state)
{
    set_colour(machine.console, 12);
    for (const double radius : {1.0, 2.0, 3.0}) {
        draw_circle(machine.console, 320, 220, radius);
    }
    // Radius 3 around (320, 220) reaches from 317 to 323 across and 217 to 223 down, which sets
    // these corners.
    capture_block(machine.console.graphics, 317, 217, 323, 223, state.marker_sprite);
}

void title_pass(Machine& machine, ProgramState& state)
{
    Console& console = machine.console;
    // Drawn before this pass's lines, so the next pass's box covers them where they cross it.
    draw_title_box(console);
    set_colour(console, next_line_colour(state));
    const int16_t x = round_to_int16(static_cast<double>(next_random(machine.random)) * 640.0);
    draw_line(console, x, 0, x, 440);
    const int16_t y = round_to_int16(static_cast<double>(next_random(machine.random)) * 440.0);
    draw_line(console, 0, y, 640, y);
}

NextScreen start_up(Machine& machine, ProgramState& state)
{
    clear_screen(machine.console);
    // Must precede the command: a failure before this point ends the program untrapped.
    install_error_trap(machine.errors);
    run_command(machine, "break off");
    seed_random(machine.random, static_cast<double>(time_of_day(read_clock(machine))));
    set_screen_mode(machine.console, ScreenMode::graphics);
    make_marker_sprite(machine, state);
    do {
        title_pass(machine, state);
    } while (!key_pressed(poll_key(machine)));
    return MainMenuScreen{};
}

} // namespace zarv
