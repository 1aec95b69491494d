// A command that the program runs never outlives it. The program's own ways
// out unwind the wait for the command, which ends it; these are the others:
// a signal that ends the program, and exit() called from inside a library
// (Xlib's, when the display is lost).
#pragma once

namespace zarv {

// Installs handlers that end the running command before the program ends:
// for SIGHUP and SIGQUIT always, for SIGTERM and SIGINT too when
// `termination_signals` (the window leaves those to SDL, which turns them
// into a closed window). The program then still ends by the same signal.
void guard_commands(bool termination_signals);

} // namespace zarv
