// The error trap: every run-time failure that a trap can take ends here, with
// a fixed message and the name of the place file in use.
#include "frame/program_end.h"

namespace zarv {

NextScreen error_trap(Machine& machine, ProgramState& state)
{
    Console& console = machine.console;
    resume_at(machine.errors);
    // A failure of one of the trap's own steps (a command interpreter that
    // cannot be run) enters the trap again; it then goes on after that step
    // instead of failing there for ever.
    for (int step = std::max(2, state.trap_next_step); step <= 10; ++step) {
        state.trap_next_step = step + 1;
        switch (step) {
        case 2: set_screen_mode(console, ScreenMode::text); break;
        case 3: clear_screen(console); break;
        case 4: run_command(machine, "BREAK OFF"); break;
        case 5: print_line(console, "Er is een fout opgetreden"); break;
        case 6: print_line(console, ""); break;
        case 7: print_line(console, "Als hieronder een bestand naam komt te staan dan is er een bestand kwijt"); break;
        case 8: print_line(console, state.active_quiz_file); break;
        case 9: print_line(console, ""); break;
        default: break;
        }
    }
    end_program(machine, trap_exit_status);
}

} // namespace zarv
