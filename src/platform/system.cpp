// Commands through the command interpreter, the error state, and the end.
#include "platform/system.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/host.h"
#include "platform/machine.h"

// A browser has no processes: there a command succeeds and does nothing.
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif
extern char** environ;
#define ZARV_HAS_SPAWN 1
#elif defined(_WIN32)
#include <process.h>
#endif

namespace zarv {

namespace {

#if defined(_WIN32)
constexpr const char* default_interpreter = "cmd.exe";
constexpr const char* run_one_command = "/C";
#else
// Stands in for the root directory's COMMAND.COM.
constexpr const char* default_interpreter = "/bin/sh";
[[maybe_unused]] constexpr const char* run_one_command = "-c";
#endif

std::optional<std::string> environment_value(const SystemState& system, const std::string& name)
{
    if (system.environment) {
        return system.environment(name);
    }
    const char* value = std::getenv(name.c_str());
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

// The interpreter's own BREAK command, as it changes the recorded setting.
std::optional<BreakState> break_setting_of(const Text& command)
{
    Text words;
    for (const char c : command) {
        words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const auto first = words.find_first_not_of(' ');
    const auto last = words.find_last_not_of(' ');
    words = first == Text::npos ? Text{} : words.substr(first, last - first + 1);
    if (words == "break on") {
        return BreakState::on;
    }
    if (words == "break off") {
        return BreakState::off;
    }
    return std::nullopt;
}

#if defined(ZARV_HAS_SPAWN)
// A child that the program stops waiting for (the window was closed, or the
// program was told to end) is ended with its whole process group.
class ChildGuard {
public:
    explicit ChildGuard(pid_t child) : child_(child) {}
    ~ChildGuard()
    {
        if (child_ > 0) {
            kill(-child_, SIGTERM);
            int status = 0;
            while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    ChildGuard(const ChildGuard&) = delete;
    ChildGuard& operator=(const ChildGuard&) = delete;
    void reaped() { child_ = 0; }

private:
    pid_t child_;
};

// While a host waits with the program, it gets its turn this often.
constexpr int host_turn_interval_ms = 5;

// A descriptor that becomes readable when the child ends (Linux's pidfd), or
// -1 where the system has none.
int child_end_descriptor(pid_t child)
{
#if defined(__linux__) && defined(SYS_pidfd_open)
    return static_cast<int>(syscall(SYS_pidfd_open, child, 0));
#else
    (void)child;
    return -1;
#endif
}

// Waits up to one host turn for the child to end, and no longer when it
// does; true when it has ended.
bool wait_a_turn_for(int child_end)
{
    if (child_end >= 0) {
        pollfd watch{child_end, POLLIN, 0};
        return poll(&watch, 1, host_turn_interval_ms) > 0;
    }
    const timespec pause{0, host_turn_interval_ms * 1000L * 1000L};
    nanosleep(&pause, nullptr);
    return false;
}
#endif

// Starts the interpreter and waits for it; returns 0 or the errno of a start
// that failed. The child's output goes to the null device: these commands
// print nothing on the system the quiz was made for. With a machine that has
// a host, the host is shown the screen first and gets its turn while the
// command runs; the child runs in a process group of its own, so that ending
// it ends whatever it started.
int start_and_wait(const std::string& interpreter, const Text& command, Machine* machine)
{
    Host* host = machine != nullptr ? machine->host : nullptr;
    if (host != nullptr) {
        host->before_blocking(*machine);
    }
#if defined(ZARV_HAS_SPAWN)
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string argv0 = interpreter;
    std::string flag = run_one_command;
    std::string line = command;
    char* argv[] = {argv0.data(), flag.data(), line.data(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const int failure = posix_spawn(&child, interpreter.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failure != 0) {
        return failure;
    }
    ChildGuard guard(child);
    const int child_end = host != nullptr ? child_end_descriptor(child) : -1;
    struct Closer {
        int fd;
        ~Closer()
        {
            if (fd >= 0) {
                close(fd);
            }
        }
    } closer{child_end};
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, host != nullptr ? WNOHANG : 0);
        if (done == child || (done < 0 && errno != EINTR)) {
            break;
        }
        // A command that ends within a turn is reaped before the host's
        // next turn: a short command costs the program no more than its run.
        if (done == 0 && !wait_a_turn_for(child_end)) {
            host->while_blocked(*machine); // may end the program: the guard ends the child
        }
    }
    guard.reaped();
    return 0;
#elif defined(_WIN32)
    const intptr_t result =
        _spawnl(_P_WAIT, interpreter.c_str(), interpreter.c_str(), run_one_command, command.c_str(), nullptr);
    return result == -1 ? errno : 0;
#else
    (void)interpreter;
    (void)command;
    return 0; // no processes here: the command has no effect beyond being run
#endif
}

} // namespace

std::string command_interpreter(const SystemState& system)
{
    return environment_value(system, "COMSPEC").value_or(default_interpreter);
}

namespace {

void run_command_on(SystemState& system, const Text& command, Machine* machine)
{
    if (command.size() > max_command_length) {
        raise_error(ErrorCode::illegal_function_call);
    }
    const std::string interpreter = command_interpreter(system);
    // The child finds the system as it was before the program started.
    system.system_break = system.saved_break_state;
    const int failure = start_and_wait(interpreter, command, machine);
    if (failure == 0) {
        if (const auto setting = break_setting_of(command)) {
            system.system_break = *setting;
        }
    }
    system.saved_break_state = system.system_break;
    system.system_break = BreakState::off;
    if (failure == ENOMEM) {
        raise_error(ErrorCode::out_of_memory);
    }
    if (failure != 0) {
        raise_error(ErrorCode::illegal_function_call);
    }
}

} // namespace

void run_command(SystemState& system, const Text& command)
{
    run_command_on(system, command, nullptr);
}

void run_command(Machine& machine, const Text& command)
{
    run_command_on(machine.system, command, &machine);
}

void start_system(SystemState& system)
{
    system.saved_break_state = system.system_break;
    system.system_break = BreakState::off;
}

void install_error_trap(ErrorState& errors)
{
    errors.trap_installed = true;
}

bool take_error(ErrorState& errors, const RuntimeError& error)
{
    if (error.fatal() || !errors.trap_installed || errors.handling_error) {
        return false;
    }
    errors.error_number = error.number();
    errors.failure_location = error.location();
    errors.handling_error = true;
    return true;
}

void resume_at(ErrorState& errors)
{
    errors.handling_error = false;
    errors.error_number = 0;
}

void end_program(Machine& machine, int exit_status)
{
    machine.errors.error_number = 0;
    close_all_files(machine.files);
    machine.system.system_break = machine.system.saved_break_state;
    throw ProgramEnd{exit_status};
}

Text untrapped_message(const RuntimeError& error)
{
    Text message = "\n" + error.text();
    if (!error.at_start_up()) {
        char address[16];
        std::snprintf(address, sizeof address, "%04X:%04X", static_cast<unsigned>(error.location() >> 16),
                      static_cast<unsigned>(error.location() & 0xFFFF));
        message += " in line 0 of module ZARV1    at address ";
        message += address;
    }
    return message + "\n";
}

} // namespace zarv
