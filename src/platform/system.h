// System services: running a command through the command interpreter, the
// error state by which a run-time error reaches the one error trap, resuming
// from the trap, and ending the program.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/text.h"

namespace zarv {

struct Machine;

struct ErrorState {
    bool trap_installed = false; // the program has one trap routine; it is never removed
    bool handling_error = false; // from the trap's entry until resume_at
    uint16_t error_number = 0;
    uint32_t failure_location = 0;
};

enum class BreakState : uint8_t { off, on };

struct SystemState {
    // This system has no break checking of its own: the setting is a recorded
    // value that the commands "break on" and "break off" change, so the
    // sequence of settings can be followed and tested.
    BreakState system_break = BreakState::off;
    BreakState saved_break_state = BreakState::off;
    // Where run_command finds COMSPEC; the process environment unless a test
    // puts another in.
    std::function<std::optional<std::string>(const std::string&)> environment;
};

// Thrown by end_program (and by a host that stops the machine); caught only by
// the screen loop.
struct ProgramEnd {
    int exit_status = 0;
};

// Longest command that run_command accepts.
inline constexpr std::size_t max_command_length = 124;

// The interpreter that runs commands: COMSPEC when the environment defines it,
// else the system's own. A name without a slash is looked up in PATH, never
// in the current folder.
std::string command_interpreter(const SystemState& system);

// Runs one command line through the command interpreter and waits for it; its
// exit code is ignored. Raises 5 for a command longer than 124 characters or an
// interpreter that cannot be started, 7 when the system lacks the memory.
// The command runs in a process group of its own, which ends with it: when
// the interpreter ends, or the wait is abandoned, whatever is left of the
// group gets SIGTERM, then SIGKILL after at most a second, and is reaped.
void run_command(SystemState& system, const Text& command);
// The same on the machine: its host shows the screen as the command starts
// and gets its turn while it runs (see Host::before_blocking).
void run_command(Machine& machine, const Text& command);

// Ends the command that runs, if one does, as above. For the ways out that
// leave the wait without unwinding it (a signal that ends the program, an
// exit from inside a library); safe in a signal handler.
void end_running_command();

// At start-up: record the system's break setting and switch checking off.
void start_system(SystemState& system);

void install_error_trap(ErrorState& errors);

// Decides where a raised error goes: true when the installed trap takes it (the
// state then records it as being handled), false when it is not trapped.
bool take_error(ErrorState& errors, const RuntimeError& error);

// Ends the handling of an error; the trap's remaining steps run as ordinary code.
void resume_at(ErrorState& errors);

// Closes every file, restores the break setting and ends the program.
[[noreturn]] void end_program(Machine& machine, int exit_status = 0);

// The platform's own message for an error that no trap took.
Text untrapped_message(const RuntimeError& error);

} // namespace zarv
