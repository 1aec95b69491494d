// zarv: the quiz's entry point. Reads the options, picks the host and runs
// the program on a fresh machine.
#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "frame/screen_loop.h"
#include "hosts/files/data_folder.h"
#include "hosts/files/output_file.h"
#include "hosts/headless/headless_host.h"
#include "hosts/pictures/display_palette.h"
#include "hosts/results/results_file.h"
#include "hosts/running/command_guard.h"
#include "hosts/running/end_requests.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/text/message.h"
#include "hosts/text/translation.h"
#include "lists/list_file.h"
#include "lists/practice_list.h"
#include "menus/info_and_help.h"
#include "options/option_table.h"
#include "platform/machine.h"
#include "program/region_table.h"

namespace {

using zarv::format_message;
using zarv::tr;

// The help's first line, which says in which language the help is shown:
// the table holds each option's text in English and Dutch.
const char* usage_line()
{
    // usage() compares this text with its English form, so the same words must stand in both
    // places.
    return tr("Usage: zarv [options]\n");
}

std::string usage()
{
    // The language is read off the translation itself: a first line that comes back unchanged
    // means English, any other means Dutch. The option texts then match the language of the lines
    // around them.
    const zarv::HelpLanguage language = std::strcmp(usage_line(), "Usage: zarv [options]\n") == 0
                                            ? zarv::HelpLanguage::english
                                            : zarv::HelpLanguage::dutch;
    using zarv::OptionHost;
    // The options come from the option table, in three groups by host. The exit statuses are
    // written out by hand and must follow the constants and return values in the code below.
    return std::string(usage_line()) +
           tr("A Dutch geography quiz: name the marked country or city out of three.\n\nWindow:\n") +
           option_help(OptionHost::window, language) +
           tr("\nHeadless (no window, no delays; for tests and scripts):\n") +
           option_help(OptionHost::headless, language) +
           tr("\nWindow options with --headless, and headless options without it, are refused.\n\nBoth:\n") +
           option_help(OptionHost::both, language) + tr(R"(
Exit status:
  0  the program ended at its farewell screen
  1  it ended in its error trap (a missing or broken file), no window could
     be opened, or an internal error
  2  bad options, or a key script, record file, list or results file that
     cannot be used
  3  a headless run was stopped waiting for keys
  4  the run ended but a file it was asked to write, or standard output,
     could not be written
)");
}

const char* licences()
{
    return tr(R"(License GPL-3.0-or-later: GNU GPL version 3 or later (LICENSE).
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.

Screen font: the quiz's code page 437 glyph table, converted from the VGA font
u_vga16, Copyright (c) 2000, 2001 by Dmitry Bolkhovityanov, under an MIT-style
licence (third_party/font/LICENSE-u_vga16.txt).
Maps and places: Digital Chart of the World for GMT and GSHHG (LGPL-3.0-or-later),
cities from GeoNames (CC BY 4.0), country names from i18n-iso-countries (MIT),
the randmeren from OpenStreetMap (ODbL 1.0); see third_party/atlas/NOTICE.
The files named are in the source tree and, installed, in share/doc/zarv/.
)");
}

constexpr int bad_options_status = 2;
constexpr int unwritten_file_status = 4;

// Not even the program's own data fit in memory: the platform's start-up
// failure, on the system's character output, as the message of error 7.
int out_of_memory_at_start_up()
{
    const auto code = static_cast<uint8_t>(zarv::ErrorCode::out_of_memory);
    const zarv::RuntimeError error(code, false, zarv::error_text(code), 0, true);
    // Goes to standard output, unlike the other messages for a failed start, and is flushed here
    // because the way out through main's bad_alloc handler does not pass with_standard_output.
    std::fputs(zarv::untrapped_message(error).c_str(), stdout);
    std::fflush(stdout);
    return 1;
}

// Prints the message with a hint at --help and gives the status back, so that a caller can report
// and leave in one return statement.
int bad_option(const std::string& message)
{
    zarv::print_message(message);
    std::fputs(tr("Try 'zarv --help'.\n"), stderr);
    return bad_options_status;
}

// Appends a key script's text to `out`; false with the reason.
bool read_script(const std::string& path, std::string& out, std::string& error)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // On Linux a folder can be opened for reading and fails only at the first read, so it is
    // recognised here to give a clearer reason.
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        error = tr("it is a folder");
        return false;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Appending lets several --script and --keys options build one script. After a read error
        // `out` may hold part of the file, and the caller must not use it.
        out.append(buffer, n);
    }
    // The error flag belongs to the stream, so it is read before fclose ends the stream.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = tr("it cannot be read");
        return false;
    }
    return true;
}

bool is_folder(const std::string& path)
{
    // stat follows symbolic links, so a link to a folder counts as a folder.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Every file the quiz reads, for finding its data folder.
std::vector<zarv::Text> quiz_file_names()
{
    std::vector<zarv::Text> names{zarv::help_file_name};
    for (const zarv::Region& region : zarv::region_table()) {
        for (const zarv::Text& name : {region.map_picture_file, region.country_file, region.city_file}) {
            // A region without a country file has an empty name there, which is no file to look
            // for.
            if (!name.empty()) {
                names.push_back(name);
            }
        }
    }
    return names;
}

// getopt's code of each option: its letter, or a code past the letters.
constexpr int first_long_code = 1000;

int option_code(const zarv::OptionRow& row)
{
    // Codes from 1000 up cannot meet a letter's code: an option without a letter whose id is 5
    // gets 1005. No row may use ':' or '?' as its letter, as getopt returns those two for its
    // complaints.
    return row.letter != 0 ? row.letter : first_long_code + static_cast<int>(row.id);
}

// The row for a code, or nullptr, which run() takes as a complaint from getopt. The pointer leads
// into the table and is kept by callers, so the table must outlast them.
const zarv::OptionRow* option_of_code(int code)
{
    for (const zarv::OptionRow& row : zarv::option_table()) {
        if (option_code(row) == code) {
            return &row;
        }
    }
    return nullptr;
}

// getopt's table, made from the options' table.
std::vector<option> long_options()
{
    std::vector<option> options;
    for (const zarv::OptionRow& row : zarv::option_table()) {
        // With nullptr as the flag field, getopt_long returns the last field, the option's code,
        // instead of storing it somewhere.
        options.push_back(
            {row.name, row.value != nullptr ? required_argument : no_argument, nullptr, option_code(row)});
    }
    // getopt_long stops at a row of zeros; without it the search would run past the end of the
    // vector.
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

// The short options for getopt: a leading ':' to tell a missing value apart.
std::string short_options()
{
    std::string letters = ":";
    for (const zarv::OptionRow& row : zarv::option_table()) {
        if (row.letter != 0) {
            letters += row.letter;
            // A ':' after a letter says that it takes a value: a flag x and an option y with a
            // value give ":xy:".
            if (row.value != nullptr) {
                letters += ':';
            }
        }
    }
    return letters;
}

// The name of the option with code `code`, for messages.
std::string option_name(int code, const std::string& given)
{
    // Gives the full name even when the user typed a letter or a shortened name; `given` serves
    // when the code belongs to no row.
    const zarv::OptionRow* row = option_of_code(code);
    return row != nullptr ? std::string("--") + row->name : given;
}

// Whether getopt's complaint about option `code` is a long flag given a value
// ("--version=1"), rather than an unknown letter in a group ("-xh").
bool given_a_value(int code, const std::string& given)
{
    if (given.rfind("--", 0) != 0 || given.find('=') == std::string::npos) {
        return false;
    }
    // The name as typed, between "--" and "=": for "--version=1" the '=' is at 9, so seven
    // characters are taken.
    const std::string written = given.substr(2, given.find('=') - 2);
    const zarv::OptionRow* row = option_of_code(code);
    // getopt accepts a shortened name, so it is enough that the option's name begins with what was
    // typed: "--vers=1" matches too.
    return row != nullptr && std::string(row->name).rfind(written, 0) == 0;
}

// The first option given of the host not chosen, or nullptr.
const zarv::OptionRow* option_of_the_other_host(const std::vector<const zarv::OptionRow*>& given, bool headless)
{
    using zarv::OptionHost;
    for (const zarv::OptionRow* row : given) {
        // Options for both hosts pass. Of the others, one is returned when it is a headless option
        // in a window run or a window option in a headless run.
        if (row->host != OptionHost::both && (row->host == OptionHost::headless) != headless) {
            return row;
        }
    }
    return nullptr;
}

// Reads the options first and checks them, then reads the lists, opens the host and the output
// files, runs the program and last settles the exit status. Bad input is thus refused before a
// window opens or a file is replaced. Returns the status for the process; main deals with standard
// output.
int run(int argc, char** argv)
{
    bool headless = false;
    zarv::HeadlessOptions headless_options;
    zarv::SdlOptions sdl_options;
    std::string script_text;
    std::string record_path;
    std::optional<std::string> data_folder;
    std::string list_path;
    std::string results_path;
    zarv::AskWay ask_way = zarv::AskWay::choose;
    std::string pupil;
    std::string practice_path;
    bool mode_given = false;
    std::vector<const zarv::OptionRow*> given_options;
    const std::vector<option> getopt_options = long_options();
    const std::string letters = short_options();
    opterr = 0; // the messages below name the option
    int code = 0;
    while ((code = getopt_long(argc, argv, letters.c_str(), getopt_options.data(), nullptr)) != -1) {
        // optarg is null for an option without a value, and a std::string cannot be made from a
        // null pointer.
        const std::string value = optarg != nullptr ? optarg : "";
        const std::string given = optind - 1 < argc ? argv[optind - 1] : "";
        const zarv::OptionRow* row = option_of_code(code);
        // No row means a complaint: ':' for a missing value and '?' for the rest, which the tests
        // below tell apart.
        if (row == nullptr) {
            if (code == ':') {
                return bad_option(format_message(tr("option %s needs a value"), option_name(optopt, given).c_str()));
            }
            // Must come before the test of optopt. For a flag given a value getopt sets optopt to
            // the flag's own code, which may be 1000 or more and is then no character to print.
            if (given_a_value(optopt, given)) {
                return bad_option(format_message(tr("option %s takes no value"), option_name(optopt, given).c_str()));
            }
            // An unknown letter is left in optopt, while an unknown long name leaves 0 there and
            // is reported from the argument itself.
            if (optopt > 0) {
                return bad_option(format_message(tr("unknown option -%c"), static_cast<char>(optopt)));
            }
            // Cut at the '=' so that "--foo=3" is reported as "--foo"; without one, find gives
            // npos and the whole argument is kept.
            return bad_option(format_message(tr("unknown option %s"), given.substr(0, given.find('=')).c_str()));
        }
        // Collected and judged after the loop, since --headless may come later on the command line
        // than the options it rules out.
        given_options.push_back(row);
        // An empty value (--results "") is no value: refused, never taken for
        // the option left out.
        if (optarg != nullptr && *optarg == '\0') {
            return bad_option(format_message(tr("option %s needs a value"), (std::string("--") + row->name).c_str()));
        }
        using zarv::OptionId;
        switch (row->id) {
        // Help and version end the run at once, so what follows them on the command line is not
        // looked at. Their text still goes through main's check of standard output.
        case OptionId::help: std::fputs(usage().c_str(), stdout); return 0;
        case OptionId::version: std::printf("ZARV Quiz %s\n%s", ZARV_VERSION, licences()); return 0;
        case OptionId::headless: headless = true; break;
        case OptionId::fullscreen: sdl_options.fullscreen = true; break;
        case OptionId::stretch:
        case OptionId::integer: {
            const auto mode = row->id == OptionId::stretch ? zarv::ScaleMode::stretch : zarv::ScaleMode::integer;
            // `best` counts as neither option chosen yet. Giving the same option twice is
            // accepted; giving both is refused.
            if (sdl_options.scale_mode != zarv::ScaleMode::best && sdl_options.scale_mode != mode) {
                return bad_option("--integer and --stretch exclude each other");
            }
            sdl_options.scale_mode = mode;
            break;
        }
        case OptionId::clock:
            headless_options.clock = zarv::parse_clock(value);
            if (!headless_options.clock) {
                return bad_option(format_message(tr("--clock takes HH:MM:SS.CC, not '%s'"), value.c_str()));
            }
            // Both hosts get the clock, as it is not yet known here which of them will run.
            sdl_options.clock = headless_options.clock;
            break;
        // The line end keeps the last key of one option apart from the first of the next. Keys and
        // script files join in the order they were given.
        case OptionId::keys: script_text += value + "\n"; break;
        case OptionId::script: {
            std::string error;
            if (!read_script(value, script_text, error)) {
                return bad_option(
                    format_message(tr("cannot read the key script %s: %s"), value.c_str(), error.c_str()));
            }
            script_text += "\n";
            break;
        }
        case OptionId::screenshot: headless_options.screenshot_path = value; break;
        case OptionId::cells: headless_options.cells_path = value; break;
        case OptionId::idle: {
            // The range comes from the option's row and is used without a test, so the row for
            // this option must have one; the same holds for --scale.
            const auto polls = zarv::number_in_range(value, *row->range);
            if (!polls) {
                return bad_option(format_message(tr("--idle takes a positive number, not '%s'"), value.c_str()));
            }
            headless_options.idle_polls = *polls;
            break;
        }
        case OptionId::shot_dir:
            // Checked now, so that a mistyped folder is reported before the run and not at its
            // first shot.
            if (!is_folder(value)) {
                return bad_option(format_message(tr("%s: %s is not a folder"), "--shot-dir", value.c_str()));
            }
            headless_options.shot_dir = value;
            break;
        case OptionId::scale: {
            const auto scale = zarv::number_in_range(value, *row->range);
            if (!scale) {
                return bad_option(format_message(tr("--scale takes a number from %ld to %ld, not '%s'"),
                                                 row->range->low, row->range->high, value.c_str()));
            }
            sdl_options.scale = static_cast<int>(*scale);
            break;
        }
        case OptionId::speed:
            if (!zarv::parse_speed(value, sdl_options.pace)) {
                return bad_option(format_message(
                    tr("--speed takes classic, max or a number of polls per frame, not '%s'"), value.c_str()));
            }
            break;
        case OptionId::palette: {
            const auto palette = zarv::parse_palette(value);
            if (!palette) {
                return bad_option(format_message(tr("--palette takes standard or contrast, not '%s'"), value.c_str()));
            }
            sdl_options.palette = *palette;
            break;
        }
        case OptionId::screenshot_dir:
            if (!is_folder(value)) {
                return bad_option(format_message(tr("%s: %s is not a folder"), "--screenshot-dir", value.c_str()));
            }
            sdl_options.screenshot_dir = value;
            break;
        case OptionId::record: record_path = value; break;
        case OptionId::data:
            if (!is_folder(value)) {
                return bad_option(format_message(tr("%s: %s is not a folder"), "--data", value.c_str()));
            }
            data_folder = value;
            break;
        case OptionId::list: list_path = value; break;
        case OptionId::results: results_path = value; break;
        case OptionId::mode:
            if (value != "kiezen" && value != "aanwijzen") {
                return bad_option(format_message(tr("--mode takes kiezen or aanwijzen, not '%s'"), value.c_str()));
            }
            ask_way = value == "aanwijzen" ? zarv::AskWay::point : zarv::AskWay::choose;
            // Remembers that the user chose, because a practice brings its own way of asking,
            // which must not replace that choice.
            mode_given = true;
            break;
        case OptionId::naam: pupil = value; break;
        case OptionId::oefen: practice_path = value; break;
        }
    }
    // getopt_long has gone through the options, so whatever is left at optind is a stray argument;
    // the first one is named.
    if (optind < argc) {
        return bad_option(format_message(tr("unexpected argument %s"), argv[optind]));
    }
    std::string error;
    // Parsed as one text once all the options are read. Without --keys or --script the text is
    // empty.
    if (!zarv::parse_key_script(script_text, headless_options.script, error)) {
        return bad_option(error);
    }
    if (const zarv::OptionRow* other = option_of_the_other_host(given_options, headless)) {
        return bad_option(format_message(headless ? tr("option %s is for the window, not for --headless")
                                                  : tr("option %s works only with --headless"),
                                         (std::string("--") + other->name).c_str()));
    }
    zarv::guard_commands(headless);
    zarv::catch_ending_signals();

    // Stays empty unless --list or --practice's counterpart below fills it; the program state
    // takes it over before the run.
    std::optional<zarv::OwnList> list;
    if (!list_path.empty()) {
        list = zarv::read_list_file(list_path, error);
        if (!list) {
            // Printed without the hint at --help that bad_option adds, though the status is the
            // same.
            zarv::print_message(error);
            return bad_options_status;
        }
    }
    if (!practice_path.empty()) {
        const std::string folder =
            zarv::choose_data_folder(data_folder, quiz_file_names(), zarv::installed_data_folder());
        // The list given with --list is read before this, because the last quiz may have been
        // asked from it. It is lent by pointer for this call and replaced only afterwards.
        std::optional<zarv::Practice> practice =
            zarv::read_practice(practice_path, folder, list ? &*list : nullptr, error);
        if (!practice) {
            zarv::print_message(error);
            return bad_options_status;
        }
        list = std::move(practice->list);
        if (!mode_given) {
            ask_way = practice->ask_way;
        }
    }
    // `host` owns whichever host is made. The two pointers below just look at it for the calls
    // that one kind has, and no more than one of them is set.
    std::unique_ptr<zarv::Host> host;
    zarv::HeadlessHost* headless_host = nullptr;
    zarv::SdlHost* window = nullptr;
    if (headless) {
        auto made = std::make_unique<zarv::HeadlessHost>(std::move(headless_options));
        headless_host = made.get();
        host = std::move(made);
    } else {
        auto made = zarv::SdlHost::open(sdl_options, error);
        if (!made) {
            zarv::print_message(format_message(tr("cannot open a window: %s"), error.c_str()));
            std::fputs(tr("(zarv --headless runs without one)\n"), stderr);
            return 1;
        }
        // Only now: a run that cannot open a window leaves the file as it was.
        zarv::OutputFile record;
        if (!record_path.empty()) {
            // A file that is already there is replaced. On failure the run ends here, before the
            // program has started.
            if (!record.create(record_path, zarv::Replace::yes, error)) {
                return bad_option(
                    format_message(tr("cannot write the record file %s: %s"), record_path.c_str(), error.c_str()));
            }
            made->start_recording(std::move(record));
        }
        window = made.get();
        host = std::move(made);
    }
    // Opened once the run can start, as the record file is.
    zarv::ResultsFile results;
    // results.finish() is called only when a path was given, so each later use tests the path
    // again.
    if (!results_path.empty() && !results.open(results_path, error)) {
        return bad_option(
            format_message(tr("cannot write the results file %s: %s"), results_path.c_str(), error.c_str()));
    }
    // Without an exception to allocate, should memory be that short.
    std::unique_ptr<zarv::Machine> machine(new (std::nothrow) zarv::Machine());
    std::unique_ptr<zarv::ProgramState> state(new (std::nothrow) zarv::ProgramState());
    if (!machine || !state) {
        return out_of_memory_at_start_up();
    }
    // The machine holds plain pointers to the host and the results. It is declared after both and
    // so is destroyed before them; keep that order.
    machine->host = host.get();
    if (!results_path.empty()) {
        machine->quiz_observer = &results;
        if (window != nullptr) {
            window->show_unsaved_results([&results] { return results.failing(); });
        }
        // A lost display ends the program inside Xlib, by exit(): the run
        // under way is still written.
        zarv::set_last_words([&] {
            if (!results.finish(error)) {
                zarv::print_message(
                    format_message(tr("cannot write the results file %s: %s"), results_path.c_str(), error.c_str()));
            }
        });
    }
    // The state must be filled in before run_program, and `list` is not used again after the move.
    state->own_list = std::move(list);
    state->ask_way = ask_way;
    results.set_pupil(pupil);
    machine->files.directory = zarv::choose_data_folder(data_folder, quiz_file_names(), zarv::installed_data_folder());
    const zarv::ProgramResult result = zarv::run_program(*machine, *state);
    // Comes before the ordinary finish below, so that an exit() from here on does not write the
    // results through the handler as well.
    zarv::clear_last_words();
    host->on_program_end(*machine, result.exit_status, result.untrapped_message, result.untrapped);
    bool results_written = true;
    if (!results_path.empty() && !results.finish(error)) {
        zarv::print_message(
            format_message(tr("cannot write the results file %s: %s"), results_path.c_str(), error.c_str()));
        // Noted rather than returned at once, so that the headless host's files and the recording
        // are still dealt with.
        results_written = false;
    }
    // An output file that failed outranks the program's own status, so a script can see that its
    // output is missing.
    if (headless_host != nullptr && !headless_host->files_ok()) {
        return unwritten_file_status;
    }
    // The recording has to be finished even when the results failed, which is why this comes
    // before the last return.
    if (window != nullptr && !window->finish_recording(error)) {
        zarv::print_message(format_message(tr("the record file %s is incomplete, and was removed: %s"),
                                           record_path.c_str(), error.c_str()));
        return unwritten_file_status;
    }
    return results_written ? result.exit_status : unwritten_file_status;
}

// Standard input, output and error closed by whoever started the program
// are opened on the null device, before anything else can take their
// numbers: the display's connection or the record file would otherwise
// receive what the program writes to standard output.
void open_standard_descriptors()
{
    // Goes upward because open() gives the lowest free number. With 0 open and 1 closed it returns
    // 1, just the one wanted, and nothing needs to be moved.
    for (int fd = 0; fd <= 2; ++fd) {
        // EBADF is how fcntl reports a descriptor that is not open; one in use is left alone.
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            // If another number came back, it is copied onto the wanted one and the spare is
            // closed.
            if (opened >= 0 && opened != fd) {
                dup2(opened, fd);
                close(opened);
            }
        }
    }
}

// The status of a run that ended with `status`: standard output that could
// not be written (a full disk) makes it an unwritten file's.
int with_standard_output(int status)
{
    const bool flushed = std::fflush(stdout) == 0;
    // Saved at once, since the calls that follow may change errno before the message is made.
    const int why = errno;
    // An earlier write may have failed though this flush succeeds; ferror still remembers that.
    // errno then no longer tells the cause, so the message goes without one.
    if (!flushed || std::ferror(stdout) != 0) {
        zarv::print_message(flushed ? std::string(tr("cannot write to standard output"))
                                    : format_message(tr("cannot write to standard output: %s"), std::strerror(why)));
        return unwritten_file_status;
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // Comes first, before translation, the display or any file can open a descriptor and be given
    // 0, 1 or 2.
    open_standard_descriptors();
    // A run-time failure of the program ends in its trap; anything else that
    // escapes is a fault of this program, reported rather than aborting.
    try {
        // Must precede run(), whose messages and help text go through tr().
        zarv::start_translation();
        // Standard output is checked after run() has returned, so this covers --help and --version
        // as well as a full run.
        const int status = with_standard_output(run(argc, argv));
        // Told to end by a signal, the program ends by it, once all is written.
        zarv::end_by_caught_signal();
        return status;
    } catch (const std::bad_alloc&) {
        return out_of_memory_at_start_up();
    } catch (const std::exception& error) {
        zarv::print_message(format_message(zarv::tr("internal error: %s"), error.what()));
    } catch (...) {
        zarv::print_message(zarv::tr("internal error"));
    }
    // The handlers that print "internal error" end up here, with the status 1 that the help gives
    // for one.
    return 1;
}
