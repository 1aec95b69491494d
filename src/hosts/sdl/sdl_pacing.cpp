// The desktop host's pace: each poll of the program, the frames shown at the
// display's rate, and the rest of each frame waited off on the window's
// events. FramePacer decides; this carries it out.
#include <SDL.h>

#include "hosts/running/real_clock.h"
#include "hosts/sdl/sdl_host.h"
#include "platform/machine.h"

namespace zarv {

double SdlHost::now()
{
    return steady_seconds();
}

// The rest of a frame is waited off on the window's events.
void SdlHost::sleep_until(double when)
{
    wait_off_frame(
        when, steady_seconds, [](int ms) { return SDL_WaitEventTimeout(nullptr, ms) != 0; },
        [this] {
            if (machine_ == nullptr) {
                return false;
            }
            pump_events(*machine_);
            return !machine_->keyboard.queue.empty();
        });
}

void SdlHost::on_poll(Machine& machine)
{
    machine_ = &machine;
    // The program's answer to a key is shown as soon as it polls again, and
    // so is another screen, whatever the pace.
    if (machine.console.screen_switches != seen_switches_ || key_taken_) {
        seen_switches_ = machine.console.screen_switches;
        present(machine, false);
    }
    if (pacer_->poll()) {
        present(machine, false);
        pacer_->finish_frame();
        // After the wait, so that a key pressed during it is taken at once.
        pump_events(machine);
    } else if (pacer_->events_due()) {
        pump_events(machine);
    }
    record_poll(machine);
    key_taken_ = !machine.keyboard.queue.empty();
}

void SdlHost::before_blocking(Machine& machine)
{
    if (!shown_.valid()) {
        // A window that has shown nothing has nothing stale on view. While
        // the command runs, its memory is made ready: the first touch of
        // its pages costs more than a frame, and the first frame, after the
        // command, would otherwise wait for it.
        ready_memory();
        return;
    }
    present(machine, false);
}

void SdlHost::while_blocked(Machine& machine)
{
    pump_events(machine);
    present(machine, false);
}

} // namespace zarv
