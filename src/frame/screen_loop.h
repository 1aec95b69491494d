// The screen loop: enters one screen after another and is the one place where
// a run-time failure is caught and handed to the error trap; a failed
// allocation goes there too, as error 7.
#pragma once

#include "platform/machine.h"
#include "program/program_state.h"

namespace zarv {

struct ProgramResult {
    int exit_status = 0;
    // For a failure that no trap took: the platform's message.
    Text untrapped_message;
    bool untrapped = false;
};

ProgramResult run_program(Machine& machine, ProgramState& state);

} // namespace zarv
