// The screen loop.
#include "frame/screen_loop.h"

#include "frame/program_end.h"
#include "frame/start_up.h"
#include "menus/info_and_help.h"
#include "menus/main_menu.h"
#include "quiz/quiz_run.h"

namespace zarv {

namespace {

NextScreen enter(Machine& machine, ProgramState& state, const NextScreen& screen)
{
    switch (screen.id) {
    case ScreenId::start_up: return start_up(machine, state);
    case ScreenId::error_trap: error_trap(machine, state);
    case ScreenId::main_menu: return main_menu(machine, state);
    case ScreenId::map_screen:
        return show_map_screen(machine, state, region_table()[static_cast<std::size_t>(screen.region - 1)]);
    case ScreenId::info_screen: return show_info_screen(machine, state);
    case ScreenId::help_viewer: return show_help_viewer(machine);
    case ScreenId::quiz: run_quiz(machine, state, screen.question_line); return go_to(ScreenId::main_menu);
    case ScreenId::exit_screen: show_exit_screen(machine);
    }
    return go_to(ScreenId::main_menu);
}

} // namespace

ProgramResult run_program(Machine& machine, ProgramState& state)
{
    start_system(machine.system);
    NextScreen screen = go_to(ScreenId::start_up);
    for (;;) {
        try {
            screen = enter(machine, state, screen);
        } catch (const RuntimeError& error) {
            if (!take_error(machine.errors, error)) {
                close_all_files(machine.files);
                machine.system.system_break = machine.system.saved_break_state;
                return {trap_exit_status, untrapped_message(error), true};
            }
            if (screen.id != ScreenId::error_trap) {
                state.trap_next_step = 2;
            }
            screen = go_to(ScreenId::error_trap);
        } catch (const ProgramEnd& end) {
            return {end.exit_status, {}, false};
        }
    }
}

} // namespace zarv
