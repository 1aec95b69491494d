// The program's options, one row each: its name, the value it takes, the host
// it serves, the range of a number it takes, and its help text in English and
// Dutch. The parser, --help, and the tests that hold the manual pages and
// the README to the options all read this one table; a new option is a new
// row here and what it does in main.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zarv {

enum class OptionId : uint8_t {
    scale,
    fullscreen,
    integer,
    stretch,
    speed,
    palette,
    screenshot_dir,
    record,
    headless,
    keys,
    script,
    shot_dir,
    screenshot,
    cells,
    idle,
    list,
    results,
    mode,
    naam,
    oefen,
    clock,
    data,
    help,
    version,
};

// Which host an option serves: the window's options with --headless, and
// the headless ones without it, are refused. --help lists them in these
// sections, in this order.
enum class OptionHost : uint8_t { window, headless, both };

// The whole numbers an option takes, both ends included.
struct OptionRange {
    long low;
    long high;
};

enum class HelpLanguage : uint8_t { english, dutch };

struct OptionRow {
    OptionId id;
    const char* name;   // without the dashes: "scale"
    char letter;        // the short form ('h' for -h), or 0
    const char* value;  // as --help shows it ("N", "FILE"); nullptr for a flag
    const char* waarde; // the same in Dutch ("N", "BESTAND")
    OptionHost host;
    std::optional<OptionRange> range; // for an option that takes a whole number
    // The help text after the option, lines separated by '\n'.
    const char* text;
    const char* tekst;
};

std::span<const OptionRow> option_table();

// The row of the long option `name` (without dashes), or nullptr.
const OptionRow* find_option(const std::string& name);

// The --help lines of the options of `host`: the option and its value at the
// left, the text from the 26th column on.
std::string option_help(OptionHost host, HelpLanguage language);

// `text` as a whole number within `range`, or nothing.
std::optional<long> number_in_range(const std::string& text, OptionRange range);

} // namespace zarv
