// Commands through the command interpreter, the error state, and the end.
#include "platform/system.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/host.h"
#include "platform/machine.h"

// A browser has no processes: there a command succeeds and does nothing.
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#if defined(__linux__)
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif
#include <time.h>
#include <unistd.h>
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
// The process group of the command that runs (its interpreter's pid), or 0:
// read by end_running_command, which a signal handler may call.
volatile std::sig_atomic_t running_group = 0;

// How long a command's group has after SIGTERM before SIGKILL.
constexpr long end_grace_ns = 1000L * 1000 * 1000;
constexpr long end_poll_ns = 10L * 1000 * 1000;

long long monotonic_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A command's group on its way out: the interpreter leads it, and what the
// interpreter left behind becomes the program's child (see start_and_wait).
struct EndingGroup {
    pid_t leader = 0;
    bool leader_reaped = false;
};

// Reaps what of the group has ended; true when nothing of it is left.
bool reap_group(EndingGroup& group)
{
    for (;;) {
        const pid_t done = waitpid(-group.leader, nullptr, WNOHANG);
        if (done == group.leader) {
            group.leader_reaped = true;
        } else if (done == 0 || (done < 0 && errno != EINTR)) {
            break;
        }
    }
    // The interpreter may have moved to a group of its own.
    while (!group.leader_reaped) {
        const pid_t done = waitpid(group.leader, nullptr, WNOHANG);
        if (done == 0) {
            break;
        }
        group.leader_reaped = done == group.leader || errno != EINTR;
    }
    return group.leader_reaped && kill(-group.leader, 0) != 0;
}

// Signals the group, waits until nothing is left of it or until `deadline`;
// true when nothing is.
bool signal_and_wait(EndingGroup& group, int signal_number, long long deadline)
{
    kill(-group.leader, signal_number);
    if (!group.leader_reaped) {
        kill(group.leader, signal_number);
    }
    for (;;) {
        if (reap_group(group)) {
            return true;
        }
        if (monotonic_ns() >= deadline) {
            return false;
        }
        const timespec pause{0, end_poll_ns};
        nanosleep(&pause, nullptr);
    }
}

// Ends a command's whole process group, whether its interpreter still runs
// or has ended and left something behind: SIGTERM, at most a second for the
// group to go, then SIGKILL, and what ended is reaped. Signal-safe calls only.
void end_group(pid_t leader)
{
    const int saved_errno = errno;
    EndingGroup group{leader, false};
    if (!signal_and_wait(group, SIGTERM, monotonic_ns() + end_grace_ns)) {
        // SIGKILL is not refused: this wait is for the kernel to carry it out.
        signal_and_wait(group, SIGKILL, monotonic_ns() + end_grace_ns);
    }
    errno = saved_errno;
}

// A command from its start to its end: however the program leaves the wait
// (the command ended, the window was closed, the program was told to end),
// the command's group goes with it.
class RunningCommand {
public:
    explicit RunningCommand(pid_t child) : child_(child) { running_group = child; }
    ~RunningCommand()
    {
        end_group(child_);
        running_group = 0;
    }
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

private:
    pid_t child_;
};

// True once `child` has ended; it is left unreaped for RunningCommand.
bool has_ended(pid_t child, bool wait)
{
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT | (wait ? 0 : WNOHANG)) != 0) {
        if (errno != EINTR) {
            return true;
        }
    }
    return info.si_pid == child;
}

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

// The interpreter's file: a name with a slash as given, any other looked up
// in the folders of PATH, never in the current folder (an empty or relative
// entry of PATH is passed over), so that a data folder someone sent cannot
// plant one. Empty when there is none.
std::string interpreter_file(const SystemState& system, const std::string& name)
{
    if (name.find('/') != std::string::npos) {
        return name;
    }
    if (name.empty()) {
        return {};
    }
    const std::string path = environment_value(system, "PATH").value_or("/usr/bin:/bin");
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t end = std::min(path.find(':', at), path.size());
        const std::string folder = path.substr(at, end - at);
        at = end + 1;
        if (folder.empty() || folder[0] != '/') {
            continue;
        }
        const std::string file = folder + "/" + name;
        struct stat info {};
        if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0) {
            return file;
        }
    }
    return {};
}
#endif

// Starts the interpreter and waits for it; returns 0 or the errno of a start
// that failed. The child's output goes to the null device: these commands
// print nothing on the system the quiz was made for. With a machine that has
// a host, the host is shown the screen once the command has started (its
// turn then overlaps the command's own start instead of delaying it) and gets
// its turn while the command runs; the child runs in a process group of its
// own, so that ending it ends whatever it started.
int start_and_wait(const SystemState& system, const std::string& interpreter, const Text& command, Machine* machine)
{
    Host* host = machine != nullptr ? machine->host : nullptr;
#if defined(ZARV_HAS_SPAWN)
    const std::string file = interpreter_file(system, interpreter);
    if (file.empty()) {
        return ENOENT;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string argv0 = interpreter;
    std::string flag = run_one_command;
    std::string line = command;
    char* argv[] = {argv0.data(), flag.data(), line.data(), nullptr};
    // The signals that end the program wait until the child is known to
    // their handlers; the child starts with the mask as it was.
    sigset_t ending{};
    sigset_t before{};
    sigemptyset(&ending);
    for (const int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        sigaddset(&ending, signal_number);
    }
    pthread_sigmask(SIG_BLOCK, &ending, &before);
#if defined(__linux__)
    // What the interpreter leaves running becomes the program's child, not
    // init's, so that ending the group can reap it too.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &before);
    pid_t child = 0;
    const int failure = posix_spawn(&child, file.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    std::optional<RunningCommand> running;
    if (failure == 0) {
        running.emplace(child);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (failure != 0) {
        return failure;
    }
    if (host != nullptr) {
        host->before_blocking(*machine);
    }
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
    // The wait wakes when the child ends, and a command that ends within a
    // turn is seen before the host's next turn: a short command costs the
    // program no more than its run.
    while (!has_ended(child, host == nullptr)) {
        if (!wait_a_turn_for(child_end)) {
            host->while_blocked(*machine); // may end the program: `running` ends the command
        }
    }
    return 0;
#else
    (void)system;
    if (host != nullptr) {
        host->before_blocking(*machine);
    }
#if defined(_WIN32)
    const intptr_t result =
        _spawnl(_P_WAIT, interpreter.c_str(), interpreter.c_str(), run_one_command, command.c_str(), nullptr);
    return result == -1 ? errno : 0;
#else
    (void)interpreter;
    (void)command;
    return 0; // no processes here: the command has no effect beyond being run
#endif
#endif
}

} // namespace

void end_running_command()
{
#if defined(ZARV_HAS_SPAWN)
    const pid_t leader = running_group;
    if (leader > 0) {
        end_group(leader);
    }
#endif
}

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
    const int failure = start_and_wait(system, interpreter, command, machine);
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
