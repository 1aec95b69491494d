// The PC: every service the program uses, in one bundle passed by reference.
// A test builds a fresh machine; nothing is shared between two machines.
#pragma once

#include "platform/console.h"
#include "platform/file_channels.h"
#include "platform/keyboard.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/system.h"

namespace zarv {

class Host;
class QuizObserver;

struct Machine {
    Console console;
    Keyboard keyboard;
    Pointer pointer;
    RandomGenerator random;
    ErrorState errors;
    SystemState system;
    FileTable files;
    Host* host = nullptr;                  // shows the machine and feeds it keys; none in unit tests
    QuizObserver* quiz_observer = nullptr; // hears what the quiz asked and was answered; may be none
};

} // namespace zarv
