// The program told to end from outside: SIGHUP, SIGINT and SIGTERM, and
// exit() called from inside a library (Xlib's, when the display is lost).
// A signal's handler only notes it; the host ends the program at its next
// turn, the run under way is written, and the program then ends by that
// signal as it would have without the handler.
#pragma once

#include <functional>

namespace zarv {

// Installs the handlers (a signal ignored by whoever started the program
// stays ignored). A second signal of the same kind ends the program at once,
// and so does the first when the program has not ended 3 seconds later
// (stuck somewhere): a signal is never lost.
void catch_ending_signals();

// The signal caught, or 0. Safe to ask at every poll.
int ending_signal();

// The exit status for the screen loop of a program ended by `signal_number`.
int ending_signal_status(int signal_number);

// Ends the program by the signal caught, if there was one; returns when
// there was none.
void end_by_caught_signal();

// `last_words` run when the program is ended by exit() from inside a
// library, until they are cleared; a program's own end clears them first.
void set_last_words(std::function<void()> last_words);
void clear_last_words();

} // namespace zarv
