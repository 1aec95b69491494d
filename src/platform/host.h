// The one seam between the PC model and the world. A host shows the machine's
// screen to a person (or to a test) and feeds it keys; the program never knows
// which host it runs on.
//
// Call order: the program reads the clock once at start-up (read_clock), then
// calls on_poll at the start of every poll_key for as long as it runs; around
// a command that it runs and waits for, before_blocking once the command has
// started (not when it could not be started) and then while_blocked every few
// milliseconds until the command ends. When the program has ended, main calls
// on_program_end once.
#pragma once

#include "platform/random.h"
#include "platform/text.h"

namespace zarv {

struct Machine;

class Host {
public:
    virtual ~Host() = default;

    // The time of day for the seed.
    virtual ClockReading read_clock() = 0;

    // The host's turn: deliver waiting keys with push_key, show the screen
    // when a frame is due. Must not block the program's logic; it may end the
    // program (a closed window) with end_program.
    virtual void on_poll(Machine& machine) = 0;

    // The program is about to wait for something outside it (a command that
    // has just started): show the screen as it stands, so that nothing stale
    // stays on view. The command runs meanwhile.
    virtual void before_blocking(Machine& machine) { (void)machine; }

    // While the program waits: keep the window alive. It may end the program
    // (a closed window) with end_program; the wait is then abandoned.
    virtual void while_blocked(Machine& machine) { (void)machine; }

    // The program has ended; the screen is as it left it. For a failure that
    // no trap took, `untrapped_message` holds the platform's message for the
    // system's character output, and `prompt` says whether to ask for a key
    // before returning to the system.
    virtual void on_program_end(Machine& machine, int exit_status, const Text& untrapped_message, bool prompt) = 0;

    // As a quiz starts: whether it is asked by pointing. `chosen` is the way
    // chosen as the program started; a host whose player may choose anew
    // between quizzes (the page's switch) answers with that choice.
    virtual bool point_next_quiz(bool chosen) { return chosen; }
};

#ifdef __EMSCRIPTEN__
// The page's host defines this: its on_poll by a direct call, which Asyncify
// can follow to the frame wait beneath it (a call through the vtable it
// cannot). False for any other host, whose on_poll is then called as usual;
// a program without the page's host leaves it undefined (null).
[[gnu::weak]] bool poll_page_host(Host& host, Machine& machine);
#endif

} // namespace zarv
