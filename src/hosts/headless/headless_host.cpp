// The headless host.
#include "hosts/headless/headless_host.h"

#include <utility>

#include "hosts/files/screen_files.h"
#include "hosts/running/end_requests.h"
#include "hosts/running/real_clock.h"
#include "hosts/text/terminal_output.h"
#include "platform/machine.h"

namespace zarv {

// Runs a program from a key script: each poll first looks for an ending signal, then lets the
// player deliver keys or take shots. A failed file only clears files_ok_ and the run goes on. The
// player is built from options_.script after the move, so options_ must stay declared before
// player_.
HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(std::move(options)), player_(options_.script) {}

ClockReading HeadlessHost::read_clock()
{
    return replay_clock(options_.clock, options_.script);
}

void HeadlessHost::on_poll(Machine& machine)
{
    end_if_told(machine);
    const bool keys_left = player_.play(machine.keyboard, machine.pointer, [&](const std::string& name) {
        // A script may come from someone else: its shots never replace a file.
        if (!write_screen_files(machine, options_.shot_dir + "/" + name + ".png",
                                options_.shot_dir + "/" + name + ".txt", Replace::no)) {
            files_ok_ = false;
        }
    });
    // The count grows only on polls where the player has no keys left, and nothing resets it: with
    // 10000, the 10000th such poll ends the program.
    if (!keys_left && ++idle_ >= options_.idle_polls) {
        end_program(machine, idle_exit_status);
    }
}

void HeadlessHost::while_blocked(Machine& machine)
{
    // The script does not advance here; only signals are looked at.
    end_if_told(machine);
}

void HeadlessHost::end_if_told(Machine& machine)
{
    if (const int signal_number = ending_signal()) {
        end_program(machine, ending_signal_status(signal_number));
    }
}

void HeadlessHost::on_program_end(Machine& machine, int exit_status, const Text& untrapped_message, bool prompt)
{
    (void)exit_status;
    finish_on_terminal(machine.console, untrapped_message, prompt);
    if (!write_screen_files(machine, options_.screenshot_path, options_.cells_path, Replace::yes)) {
        files_ok_ = false;
    }
}

} // namespace zarv
