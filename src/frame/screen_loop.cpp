// The screen loop.
#include "frame/screen_loop.h"

#include <new>
#include <optional>
#include <variant>

#include "frame/program_end.h"
#include "frame/start_up.h"
#include "menus/info_and_help.h"
#include "menus/main_menu.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "quiz/quiz_run.h"

namespace zarv {

namespace {

NextScreen enter(Machine& machine, ProgramState& state, const NextScreen& screen)
{
    // Each screen by a direct call, not through std::visit's table of
    // pointers: the page's Asyncify instruments only the functions it sees
    // on a way to a frame wait (tools/web/wait_paths.py).
    static_assert(std::variant_size_v<NextScreen> == 8, "every screen is entered");
    if (std::holds_alternative<StartUpScreen>(screen)) {
        return start_up(machine, state);
    }
    if (std::holds_alternative<MainMenuScreen>(screen)) {
        return main_menu(machine, state);
    }
    if (const auto* map = std::get_if<MapScreen>(&screen)) {
        return show_map_screen(machine, state, map->region);
    }
    if (std::holds_alternative<InfoScreen>(screen)) {
        return show_info_screen(machine, state);
    }
    if (std::holds_alternative<HelpScreen>(screen)) {
        return show_help_viewer(machine);
    }
    if (const auto* quiz = std::get_if<QuizScreen>(&screen)) {
        if (machine.host != nullptr) {
            state.ask_way =
                machine.host->point_next_quiz(state.ask_way == AskWay::point) ? AskWay::point : AskWay::choose;
        }
        return run_quiz(machine, state, *quiz);
    }
    if (std::holds_alternative<ExitScreen>(screen)) {
        return show_exit_screen(machine);
    }
    return error_trap(machine, state); // the one screen left: ErrorTrapScreen
}

// Where a run-time failure goes: into the error trap (screen becomes the
// trap), or, when no trap takes it, to the end of the program.
std::optional<ProgramResult> fail(Machine& machine, ProgramState& state, NextScreen& screen, const RuntimeError& error)
{
    if (!take_error(machine.errors, error)) {
        close_all_files(machine.files);
        machine.system.system_break = machine.system.saved_break_state;
        return ProgramResult{trap_exit_status, untrapped_message(error), true};
    }
    if (!std::holds_alternative<ErrorTrapScreen>(screen)) {
        state.trap_next_step = 2;
    }
    screen = ErrorTrapScreen{};
    return std::nullopt;
}

} // namespace

ProgramResult run_program(Machine& machine, ProgramState& state)
{
    start_system(machine.system);
    NextScreen screen = StartUpScreen{};
    for (;;) {
        std::optional<ProgramResult> end;
        try {
            screen = enter(machine, state, screen);
        } catch (const RuntimeError& error) {
            end = fail(machine, state, screen, error);
        } catch (const std::bad_alloc&) {
            // Any allocation that fails (an endless item, a huge file) is the
            // platform's own "Out of memory"; by now the unwinding has given
            // back what the abandoned screen held.
            end = fail(machine, state, screen, make_error(ErrorCode::out_of_memory));
        } catch (const ProgramEnd& program_end) {
            return {program_end.exit_status, {}, false};
        }
        if (end) {
            return *end;
        }
    }
}

} // namespace zarv
