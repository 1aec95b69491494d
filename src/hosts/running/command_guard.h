// A command that the program runs never outlives it. The program's own ways
// out unwind the wait for the command, which ends it; these are the others:
// a signal that ends the program, and exit() called from inside a library
// (Xlib's, when the display is lost).
#pragma once

namespace zarv {

// Installs handlers that end the running command before the program ends:
// for SIGHUP and SIGQUIT always, for SIGTERM and SIGINT too when
// `termination_signals`. The program then still ends by the same signal.
// catch_ending_signals (end_requests.h), installed after these, takes
// SIGHUP, SIGINT and SIGTERM over, so that the run under way is written.
void guard_commands(bool termination_signals);

} // namespace zarv
