// The desktop host at the program's end: the last screen stays on show until
// a key, as on the PC, and the console gets what the PC's console got.
#include <SDL.h>

#include "hosts/running/end_requests.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/text/terminal_output.h"
#include "platform/machine.h"

namespace zarv {

void SdlHost::on_program_end(Machine& machine, int exit_status, const Text& untrapped_message, bool prompt)
{
    (void)prompt; // the window itself waits for the key
    present(machine, false);
    // The console gets what the PC's console got from the program: the error
    // trap's message, and a failure no trap took; the farewell stays in the
    // window alone.
    finish_on_terminal(machine.console, untrapped_message, false, exit_status != 0);
    // Nobody could press a key in a window nobody sees.
    if (closed_ || invisible_) {
        return;
    }
    // The last screen stays until a key, until the window is closed, or
    // until a signal ends the program.
    while (ending_signal() == 0) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 250) == 0) {
            update_title();
            continue;
        }
        if (event.type == SDL_QUIT) {
            return;
        }
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && !sdl_is_modifier(event.key.keysym.sym)) {
            const SDL_Keycode key = event.key.keysym.sym;
            if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0) {
                toggle_fullscreen();
                present(machine, true);
            } else if (key == SDLK_F12) {
                take_screenshot(machine);
            } else {
                return;
            }
        }
        if (event.type == SDL_WINDOWEVENT) {
            layout_dirty_ = true;
            present(machine, true);
        }
        update_title();
    }
}

} // namespace zarv
