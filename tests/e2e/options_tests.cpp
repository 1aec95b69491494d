// The command line through the real binary: both forms of a value, the help
// and version options, the end of the options, and bad options and values,
// each with its exit status and its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace zarv::test {
namespace {

// Runs the program once for each row of a table and checks how it ends and what it prints. Rows
// that are accepted either play through to the farewell screen or print help or version text;
// refused rows end with status 2 and a message. to_farewell and with_sources build the longer
// command lines, and the one test body applies the same checks to every row. A new case therefore
// needs only a new row.
const std::string data_folder = std::string(ZARV_SOURCE_DIR) + "/data";
const std::string farewell = "TOT STRAKS";
// Every refused command line must end its standard error with this line, whether or not its row
// spells it out.
const std::string try_help = "Try 'zarv --help'.\n";

// One run and what it must give. Both texts are looked for as substrings, and an empty one is
// found in any output, so the test adds stricter checks by status.
struct OptionCase {
    std::string name;
    // One element for each word of the command line: "--idle=500" is one, "--idle", "500" are two.
    std::vector<std::string> args;
    int status;
    std::string out; // a part of standard output; for status 2 it must be empty
    std::string err; // a part of standard error
};

// The runs that play end at the farewell screen, which is written to standard
// output: proof that the options before it were taken.
std::vector<std::string> to_farewell(std::vector<std::string> args)
{
    // The options under test come last, after a complete playing command line. That order matters
    // for "--": placed first, it would turn --headless and the rest into plain arguments.
    std::vector<std::string> all = {"--headless", "--data", data_folder, "--keys", "Space E"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// Key sources that reach the farewell only when they play in the order given.
const std::string scripts = std::string(ZARV_TEST_FILES) + "/scripts";
// Has no keys of its own, so that whatever is played comes from the sources appended to it.
const std::vector<std::string> in_order = {"--headless", "--data", data_folder};
std::vector<std::string> with_sources(std::vector<std::string> sources)
{
    // The sources are appended in the order given, which is the order under test: title.keys
    // before farewell.keys, or --keys "Space" before the script.
    std::vector<std::string> all = in_order;
    all.insert(all.end(), sources.begin(), sources.end());
    return all;
}

// The rows copy the strings defined above, which are initialised in order of definition, so the
// table must stay below them. A row that ends in try_help fixes the message up to its last line;
// others give only a telling part, as "not '12:00:00.+5'" does. In the rows with control bytes the
// argument holds the raw byte, while the expected text holds a backslash and its code: byte 1b
// must come back as the four characters \x1b.
const std::vector<OptionCase> option_cases = {
    {"ValueAfterEquals", to_farewell({"--idle=500"}), 0, farewell, ""},
    {"ValueAsNextWord", to_farewell({"--idle", "500"}), 0, farewell, ""},
    {"DataAfterEquals", {"--headless", "--data=" + data_folder, "--keys=Space E"}, 0, farewell, ""},
    {"ShortHelp", {"-h"}, 0, "Usage: zarv [options]\n", ""},
    {"LongHelp", {"--help"}, 0, "  -V, --version          version and licences\n", ""},
    {"HelpSaysWhereTheDataAre", {"--help"}, 0, "the installed data folder (../share/zarv beside the", ""},
    {"ShortVersion", {"-V"}, 0, "ZARV Quiz ", ""},
    {"VersionNamesTheLicence", {"--version"}, 0, "License GPL-3.0-or-later", ""},
    {"VersionCreditsTheFont", {"--version"}, 0, "u_vga16, Copyright (c) 2000, 2001 by Dmitry Bolkhovityanov", ""},
    {"DoubleDashEndsTheOptions", to_farewell({"--"}), 0, farewell, ""},
    {"KeysThenAScript", with_sources({"--keys", "Space", "--script", scripts + "/farewell.keys"}), 0, farewell, ""},
    {"ScriptsInOrder", with_sources({"--script", scripts + "/title.keys", "--script", scripts + "/farewell.keys"}), 0,
     farewell, ""},
    {"AScriptsLastCommentEndsWithIt", with_sources({"--script", scripts + "/title.keys", "--keys", "E"}), 0, farewell,
     ""},
    {"NoOptionAfterDoubleDash", {"--", "--help"}, 2, "", "zarv: unexpected argument --help\n" + try_help},
    {"UnknownLongOption", {"--colour"}, 2, "", "zarv: unknown option --colour\n" + try_help},
    {"IntegerAndStretchExcludeEachOther",
     {"--integer", "--stretch"},
     2,
     "",
     "zarv: --integer and --stretch exclude each other\n" + try_help},
    {"UnknownShortOption", {"-x"}, 2, "", "zarv: unknown option -x\n" + try_help},
    {"UnknownLetterInAGroup", {"--headless", "-xh"}, 2, "", "zarv: unknown option -x\n" + try_help},
    {"UnknownOptionWithAValue", {"--colour=red"}, 2, "", "zarv: unknown option --colour\n" + try_help},
    {"ValueForAFlag", {"--headless=1"}, 2, "", "zarv: option --headless takes no value\n" + try_help},
    {"ValueForVersion", {"--version=1"}, 2, "", "zarv: option --version takes no value\n" + try_help},
    {"ValueForHelp", {"--help=x"}, 2, "", "zarv: option --help takes no value\n" + try_help},
    {"ValueForAnAbbreviatedFlag", {"--head=1"}, 2, "", "zarv: option --headless takes no value\n" + try_help},
    {"MissingValue", {"--headless", "--scale"}, 2, "", "zarv: option --scale needs a value\n" + try_help},
    {"EmptyResultsFile", {"--headless", "--results", ""}, 2, "", "zarv: option --results needs a value\n" + try_help},
    {"EmptyList", {"--headless", "--list="}, 2, "", "zarv: option --list needs a value\n" + try_help},
    {"EmptyDataFolder", {"--data", ""}, 2, "", "zarv: option --data needs a value\n" + try_help},
    {"EmptyKeys", {"--headless", "--keys", ""}, 2, "", "zarv: option --keys needs a value\n" + try_help},
    {"ScaleOutOfRange", {"--scale=17"}, 2, "", "zarv: --scale takes a number from 1 to 16, not '17'\n"},
    {"ScaleNotANumber", {"--scale", "2x"}, 2, "", "zarv: --scale takes a number from 1 to 16, not '2x'\n"},
    {"BadSpeed", {"--speed=fast"}, 2, "", "--speed takes classic, max or a number of polls per frame, not 'fast'"},
    {"BadPalette", {"--palette", "sepia"}, 2, "", "--palette takes standard or contrast, not 'sepia'"},
    {"BadClock", {"--clock", "25:00:00.00"}, 2, "", "--clock takes HH:MM:SS.CC, not '25:00:00.00'"},
    {"ClockWithASign", {"--clock", "+1:00:00.00"}, 2, "", "--clock takes HH:MM:SS.CC, not '+1:00:00.00'"},
    {"ClockWithABlank", {"--clock", " 1:00:00.00"}, 2, "", "--clock takes HH:MM:SS.CC, not ' 1:00:00.00'"},
    {"ClockWithSignedHundredths", {"--clock", "12:00:00.+5"}, 2, "", "not '12:00:00.+5'"},
    {"ClockWithControlBytes", {"--clock", "\x1b]0;x\a"}, 2, "", "not '\\x1b]0;x\\x07'"},
    {"BadIdle", {"--idle=0"}, 2, "", "--idle takes a positive number, not '0'"},
    {"MissingDataFolder",
     {"--data", "/nonexistent/zarv-data"},
     2,
     "",
     "--data: /nonexistent/zarv-data is not a folder"},
    {"MissingShotFolder", {"--headless", "--shot-dir=/nonexistent/shots"}, 2, "", "--shot-dir: /nonexistent/shots"},
    {"RecordWhileHeadless",
     {"--headless", "--record", "/nonexistent/keys.txt"},
     2,
     "",
     "zarv: option --record is for the window, not for --headless\n"},
    {"ScaleWhileHeadless", {"--headless", "--scale", "2"}, 2, "", "option --scale is for the window, not for"},
    {"FullscreenWhileHeadless", {"--fullscreen", "--headless"}, 2, "", "option --fullscreen is for the window"},
    {"ScreenshotDirWhileHeadless", {"--headless", "--screenshot-dir=."}, 2, "", "option --screenshot-dir is for"},
    {"KeysInTheWindow", {"--keys", "a"}, 2, "", "zarv: option --keys works only with --headless\n"},
    {"CellsInTheWindow", {"--cells", "end.txt"}, 2, "", "zarv: option --cells works only with --headless\n"},
    {"ScreenshotInTheWindow", {"--screenshot=end.png"}, 2, "", "option --screenshot works only with --headless"},
    {"ScriptInTheWindow", {"--script", "/dev/null"}, 2, "", "option --script works only with --headless"},
    {"UnknownOptionWithControlBytes", {"--\x1b[2J"}, 2, "", "zarv: unknown option --\\x1b[2J\n"},
};

class CommandLine : public testing::TestWithParam<OptionCase> {};

// All checks are EXPECTs, so one failing run reports its status and both outputs together.
TEST_P(CommandLine, GivesItsStatusAndMessage)
{
    const OptionCase& c = GetParam();
    const ProcessResult run = run_zarv(c.args, temp_directory(), {"COMSPEC"});
    EXPECT_EQ(run.exit_status, c.status) << run.err;
    // An empty part is found at position 0, never npos, so this passes for rows that leave it
    // empty.
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    // A refusal must leave standard output wholly empty, so nothing was played or printed before
    // it. The hint is checked here for all such rows, including those like BadClock whose err
    // stops at the value.
    if (c.status == 2) {
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.ends_with(try_help)) << run.err;
    } else {
        // A run that is accepted must print nothing at all on standard error; even a harmless
        // warning fails the row.
        EXPECT_EQ(run.err, "");
    }
}

// Row names go to GoogleTest unchanged, so each must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Options, CommandLine, testing::ValuesIn(option_cases),
                         [](const testing::TestParamInfo<OptionCase>& param_info) { return param_info.param.name; });

} // namespace
} // namespace zarv::test
