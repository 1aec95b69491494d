// Ends from outside.
#include "hosts/running/end_requests.h"

#include <csignal>
#include <cstdlib>
#include <utility>

#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#define ZARV_HAS_SIGNALS 1
#endif

#include "platform/system.h"

namespace zarv {

namespace {

volatile std::sig_atomic_t caught_signal = 0;

#if defined(ZARV_HAS_SIGNALS)
// How long a noted signal waits for the program to end by itself.
constexpr unsigned stuck_seconds = 3;

constexpr int ending_signals[] = {SIGHUP, SIGINT, SIGTERM};

void note_signal(int signal_number)
{
    // The handler was reset on entry, so a second one ends the program.
    if (caught_signal == 0) {
        caught_signal = signal_number;
        alarm(stuck_seconds);
    }
}

// The program did not end in time: it ends now, by the signal it was sent,
// and takes its command along. Signal-safe calls only.
void end_stuck_program(int)
{
    static const char said[] = "zarv: the program did not end in time after the signal\n";
    (void)!write(STDERR_FILENO, said, sizeof said - 1);
    const int signal_number = caught_signal;
    end_running_command();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}
#endif

std::function<void()>& last_words()
{
    static std::function<void()> words;
    return words;
}

// At exit(): the words, once.
void say_last_words()
{
    if (const std::function<void()> words = std::exchange(last_words(), nullptr)) {
        words();
    }
}

} // namespace

void catch_ending_signals()
{
#if defined(ZARV_HAS_SIGNALS)
    struct sigaction action {};
    action.sa_handler = note_signal;
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_RESTART);
    sigemptyset(&action.sa_mask);
    for (const int signal_number : ending_signals) {
        struct sigaction current {};
        if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            sigaction(signal_number, &action, nullptr);
        }
    }
    struct sigaction stuck {};
    stuck.sa_handler = end_stuck_program;
    sigemptyset(&stuck.sa_mask);
    sigaction(SIGALRM, &stuck, nullptr);
#endif
}

int ending_signal()
{
    return caught_signal;
}

int ending_signal_status(int signal_number)
{
    return 128 + signal_number;
}

void end_by_caught_signal()
{
#if defined(ZARV_HAS_SIGNALS)
    const int signal_number = caught_signal;
    if (signal_number != 0) {
        std::signal(signal_number, SIG_DFL);
        std::raise(signal_number);
    }
#endif
}

void set_last_words(std::function<void()> words)
{
    // Made before the handler is registered, the words outlive it.
    (void)last_words();
    static const bool registered = std::atexit(say_last_words) == 0;
    (void)registered;
    last_words() = std::move(words);
}

void clear_last_words()
{
    last_words() = nullptr;
}

} // namespace zarv
