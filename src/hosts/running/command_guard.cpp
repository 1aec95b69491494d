// The command guard.
#include "hosts/running/command_guard.h"

#include <csignal>
#include <cstdlib>

#include "platform/system.h"

namespace zarv {

#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
namespace {

void end_command_then_die(int signal_number)
{
    end_running_command();
    // The handler was reset on entry: the signal, raised again, ends the
    // program as it would have, once this handler returns.
    std::raise(signal_number);
}

} // namespace
#endif

void guard_commands(bool termination_signals)
{
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
    struct sigaction action {};
    action.sa_handler = end_command_then_die;
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&action.sa_mask);
    for (const int signal_number : {SIGHUP, SIGQUIT, SIGTERM, SIGINT}) {
        const bool ours = termination_signals || (signal_number != SIGTERM && signal_number != SIGINT);
        struct sigaction current {};
        // A signal ignored by whoever started the program stays ignored.
        if (ours && sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            sigaction(signal_number, &action, nullptr);
        }
    }
    std::atexit([] { end_running_command(); });
#else
    (void)termination_signals;
#endif
}

} // namespace zarv
