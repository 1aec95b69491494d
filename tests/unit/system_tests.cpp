/*
 * Checks how the program deals with the system around it: running commands through an interpreter,
 * keeping the break setting, trapping errors and ending. The command tests swap the environment
 * lookup for a lambda and point COMSPEC at a small shell script, whose log then shows what was
 * really started. Failures arrive as a RuntimeError, whose number the tests compare. The later
 * tests follow an error from the trap to the message shown when nothing traps it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "support/test_support.h"

namespace zarv {
namespace {

// An interpreter that appends its arguments to a log, one run a line.
struct RecordingInterpreter {
    // The members are initialised in the order they are declared, so dir has to stay above path
    // and log, which are built from it.
    std::string dir = test::temp_directory();
    std::string path = dir + "/interpreter.sh";
    std::string log = dir + "/log";
    RecordingInterpreter()
    {
        // printf repeats its format for each argument, so a run with -c and "break off" logs
        // "-c|break off|"; the echo ends the line. Arguments split or joined on the way would show
        // as bars in other places.
        test::write_file(path, "#!/bin/sh\nprintf '%s|' \"$@\" >> '" + log + "'\necho >> '" + log + "'\n");
        // Without the execute bit the script could not be started, and the commands would raise
        // error 5.
        chmod(path.c_str(), 0755);
    }
    SystemState system() const
    {
        SystemState system;
        // The lambda holds its own copy of the path, so the returned state does not depend on this
        // object staying alive.
        system.environment = [p = path](const std::string& name) {
            return name == "COMSPEC" ? std::optional<std::string>(p) : std::nullopt;
        };
        return system;
    }
};

// Turns the outcome into a number the tests can compare, with 0 for a command that raised nothing.
// Exceptions of other types pass through and fail the test.
uint8_t run_and_catch(SystemState& system, const Text& command)
{
    try {
        run_command(system, command);
    } catch (const RuntimeError& error) {
        return error.number();
    }
    return 0;
}

TEST(RunCommand, HandsTheCommandToTheInterpreterWithDashC)
{
    RecordingInterpreter interpreter;
    SystemState system = interpreter.system();
    EXPECT_EQ(run_and_catch(system, "break off"), 0);
    // 124 characters is the longest command accepted; the next test takes one more.
    EXPECT_EQ(run_and_catch(system, Text(124, 'x')), 0);
    EXPECT_EQ(test::read_text_file(interpreter.log), "-c|break off|\n-c|" + std::string(124, 'x') + "|\n");
}

TEST(RunCommand, A125CharacterCommandRaises5WithoutStartingAnything)
{
    RecordingInterpreter interpreter;
    SystemState system = interpreter.system();
    EXPECT_EQ(run_and_catch(system, Text(125, 'x')), 5);
    // Nothing but the script creates the log, so the empty text means that it never ran.
    EXPECT_EQ(test::read_text_file(interpreter.log), "");
}

TEST(RunCommand, AnInterpreterThatCannotBeStartedRaises5)
{
    SystemState system;
    // Each variable asked for gets this same path, COMSPEC among them.
    system.environment = [](const std::string&) { return std::optional<std::string>("/nonexistent/shell"); };
    EXPECT_EQ(run_and_catch(system, "break off"), 5);
}

TEST(RunCommand, WithoutComspecTheSystemShellRuns)
{
    SystemState system;
    system.environment = [](const std::string&) { return std::nullopt; };
    EXPECT_EQ(command_interpreter(system), "/bin/sh");
    EXPECT_EQ(run_and_catch(system, "exit 3"), 0); // the exit code is ignored
}

// A name without a slash is looked up in PATH's folders; empty and relative
// entries (the current folder) are passed over.
TEST(RunCommand, ABareInterpreterNameIsLookedUpInPathOnly)
{
    RecordingInterpreter interpreter;
    const std::string folder = interpreter.dir;
    struct Case {
        std::string path;
        uint8_t error;
    };
    // The first two cases show that the search goes on past a folder without the script and stops
    // at the one that has it. ":.:run" holds an empty entry, the current folder and a relative
    // one, none of which may be used.
    const Case cases[] = {
        {"/nonexistent:" + folder, 0}, {folder + ":/nonexistent", 0}, {"", 5}, {":.:run", 5}, {"/nonexistent", 5},
    };
    for (const Case& c : cases) {
        SystemState system;
        system.environment = [&](const std::string& name) {
            return name == "COMSPEC" ? std::optional<std::string>("interpreter.sh")
                   : name == "PATH"  ? std::optional<std::string>(c.path)
                                     : std::nullopt;
        };
        EXPECT_EQ(run_and_catch(system, "break off"), c.error) << c.path;
    }
    // Two lines for five cases: the three that raised 5 started nothing.
    EXPECT_EQ(test::read_text_file(interpreter.log), "-c|break off|\n-c|break off|\n");
}

// A process that has ended leaves /proc once its parent has collected it; until then it stays
// there as a zombie, state Z. Both count as gone, since the collecting may come a little later.
bool is_gone(const std::string& pid)
{
    const std::string status = test::read_text_file("/proc/" + pid + "/status");
    return status.empty() || status.find("State:\tZ") != std::string::npos;
}

// What an interpreter started and left running is ended with it, even when
// it ignores SIGTERM.
TEST(RunCommand, WhatACommandLeavesRunningEndsWithIt)
{
    // An ignored signal stays ignored in the processes a shell starts, so in the second round the
    // sleep does not react to SIGTERM either and has to be ended by a signal that cannot be
    // ignored.
    for (const std::string trap : {"", "trap '' TERM\n"}) {
        const std::string dir = test::temp_directory();
        const std::string path = dir + "/interpreter.sh";
        // The script puts a sleep in the background, writes down its process number ($!) and exits
        // at once. The 60 seconds are there so that the sleep does not end by itself before the
        // check.
        test::write_file(path, "#!/bin/sh\n" + trap + "sleep 60 &\necho $! > '" + dir + "/left'\n");
        chmod(path.c_str(), 0755);
        SystemState system;
        system.environment = [&](const std::string& name) {
            return name == "COMSPEC" ? std::optional<std::string>(path) : std::nullopt;
        };
        EXPECT_EQ(run_and_catch(system, "break on"), 0);
        std::string left = test::read_text_file(dir + "/left");
        left = left.substr(0, left.find('\n'));
        // With an empty number is_gone would look up a path that does not exist and report success
        // without having checked a process.
        ASSERT_FALSE(left.empty()) << trap;
        EXPECT_TRUE(is_gone(left)) << trap;
    }
}

// The host's turn comes once the command has started, so that what the host
// does then overlaps the command's start; a command that cannot be started
// gives it no turn.
TEST(RunCommand, TheHostsTurnComesOnceTheCommandHasStarted)
{
    // Counts its turns and notes in each whether the process has a child at that moment.
    struct TurnHost : Host {
        int turns = 0;
        bool child_there = false;
        ClockReading read_clock() override { return {}; }
        void on_poll(Machine&) override {}
        void before_blocking(Machine&) override
        {
            ++turns;
            siginfo_t info{};
            // WNOHANG makes the call return at once, with 0 as long as there is a child, running
            // or ended. WNOWAIT leaves an ended child uncollected, so that run_command can still
            // wait for it itself.
            child_there = waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0; // ECHILD without one
        }
        void on_program_end(Machine&, int, const Text&, bool) override {}
    };
    RecordingInterpreter interpreter;
    for (const bool startable : {true, false}) {
        TurnHost host;
        Machine machine;
        machine.host = &host;
        const std::string comspec = startable ? interpreter.path : interpreter.dir + "/missing.sh";
        machine.system.environment = [&](const std::string& name) {
            return name == "COMSPEC" ? std::optional<std::string>(comspec) : std::nullopt;
        };
        uint8_t error = 0;
        try {
            // The host gets its turn through this overload, which takes the whole machine; the
            // other tests pass just the SystemState, which has no host.
            run_command(machine, "break off");
        } catch (const RuntimeError& e) {
            error = e.number();
        }
        EXPECT_EQ(error, startable ? 0 : 5);
        EXPECT_EQ(host.turns, startable ? 1 : 0);
        // Without a turn child_there keeps its initial false, so one comparison covers both
        // rounds.
        EXPECT_EQ(host.child_there, startable);
    }
    EXPECT_EQ(test::read_text_file(interpreter.log), "-c|break off|\n");
}

TEST(RunCommand, TheBreakSettingFollowsTheCommands)
{
    RecordingInterpreter interpreter;
    SystemState system = interpreter.system();
    system.system_break = BreakState::on;
    // Starting saves the setting found, here on, and then switches break off for the program's own
    // run.
    start_system(system);
    EXPECT_EQ(system.saved_break_state, BreakState::on);
    EXPECT_EQ(system.system_break, BreakState::off);
    // The script merely logs its arguments, so the new saved setting can come only from the text
    // of the command.
    run_command(system, "break off");
    EXPECT_EQ(system.saved_break_state, BreakState::off);
    EXPECT_EQ(system.system_break, BreakState::off); // always off while the program runs
    run_command(system, "break on");
    EXPECT_EQ(system.saved_break_state, BreakState::on);
    EXPECT_EQ(system.system_break, BreakState::off);
    // The setting was on just before, so the change to off shows that capitals are recognised too.
    run_command(system, "BREAK OFF");
    EXPECT_EQ(system.saved_break_state, BreakState::off);
}

TEST(ErrorState, WhereARaisedErrorGoes)
{
    const RuntimeError ordinary(53, false, "File not found", 0);
    const RuntimeError fatal(0, true, "Out of stack space", 0);
    ErrorState errors;
    EXPECT_FALSE(take_error(errors, ordinary)) << "no trap installed yet";
    install_error_trap(errors);
    // The fatal error is tried while the trap is installed and free, so the refusal is due to its
    // being fatal. It must also leave the trap free for the next line.
    EXPECT_FALSE(take_error(errors, fatal));
    EXPECT_TRUE(take_error(errors, ordinary));
    EXPECT_TRUE(errors.handling_error);
    EXPECT_EQ(errors.error_number, 53);
    EXPECT_FALSE(take_error(errors, ordinary)) << "an error while one is handled is not trapped";
    // Ends the handling and clears the number but leaves the trap in place, so it need not be
    // installed again.
    resume_at(errors);
    EXPECT_FALSE(errors.handling_error);
    EXPECT_EQ(errors.error_number, 0);
    EXPECT_TRUE(errors.trap_installed);
    EXPECT_TRUE(take_error(errors, ordinary)) << "after resume_at the trap takes errors again";
}

TEST(ErrorState, EndProgramClosesAndRestores)
{
    Machine machine;
    machine.system.saved_break_state = BreakState::on;
    machine.errors.error_number = 5;
    try {
        end_program(machine, 0);
        // end_program leaves by throwing ProgramEnd, so reaching this line means that it returned.
        ADD_FAILURE();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exit_status, 0);
    }
    EXPECT_EQ(machine.errors.error_number, 0);
    EXPECT_EQ(machine.system.system_break, BreakState::on);
}

TEST(Untrapped, MessageFormats)
{
    // The address is split into two halves of 16 bits, each written as four hexadecimal digits
    // with leading zeros: 0x1A2B003C becomes 1A2B:003C.
    EXPECT_EQ(untrapped_message(RuntimeError(5, false, "Illegal function call", 0x1A2B003C)),
              "\nIllegal function call in line 0 of module ZARV1    at address 1A2B:003C\n");
    EXPECT_EQ(untrapped_message(RuntimeError(0, true, "Out of stack space", 0xFFFF0001)),
              "\nOut of stack space in line 0 of module ZARV1    at address FFFF:0001\n");
    // A start-up failure has no location.
    EXPECT_EQ(untrapped_message(RuntimeError(7, false, "Out of memory", 0, true)), "\nOut of memory\n");
}

} // namespace
} // namespace zarv
