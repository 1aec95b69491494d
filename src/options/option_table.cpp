// The table of the program's options.
#include "options/option_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zarv {

namespace {

// clang-format off
// One row an option, in the order --help lists them.
constexpr OptionRow rows[] = {
    {OptionId::scale, "scale", 0, "N", "N", OptionHost::window, OptionRange{1, 16},
     "window size N times 640 x 480 (default: the largest that fits)",
     "venster N keer 640 x 480 (standaard: het grootste\n"
     "dat past)"},
    {OptionId::fullscreen, "fullscreen", 0, nullptr, nullptr, OptionHost::window, std::nullopt,
     "start in full screen (Alt+Enter toggles)",
     "begin in volledig scherm (Alt+Enter wisselt)"},
    {OptionId::integer, "integer", 0, nullptr, nullptr, OptionHost::window, std::nullopt,
     "whole multiples only, with black borders (default:\n"
     "whole multiples where they nearly fill the screen,\n"
     "else sharp scaling to the largest 4:3 box)",
     "alleen gehele veelvouden, met zwarte randen\n"
     "(standaard: gehele veelvouden waar die het scherm\n"
     "bijna vullen, anders scherp geschaald tot het\n"
     "grootste 4:3-vlak)"},
    {OptionId::stretch, "stretch", 0, nullptr, nullptr, OptionHost::window, std::nullopt,
     "fill the window at 4:3 by nearest neighbour",
     "vul het 4:3-vlak met de dichtstbijzijnde pixels"},
    {OptionId::speed, "speed", 0, "classic|max|N", "classic|max|N", OptionHost::window, std::nullopt,
     "classic pace (default), unthrottled, or N polls per frame",
     "klassiek tempo (standaard), zo snel als het kan, of\n"
     "N keer het toetsenbord bekijken per beeld"},
    {OptionId::palette, "palette", 0, "contrast", "contrast", OptionHost::window, std::nullopt,
     "a lighter colour 1, readable on black (default: standard)",
     "een lichtere kleur 1, leesbaar op zwart (standaard:\n"
     "standard)"},
    {OptionId::screenshot_dir, "screenshot-dir", 0, "DIR", "MAP", OptionHost::window, std::nullopt,
     "where F12 writes (default: the pictures folder)",
     "waar F12 schrijft (standaard: de map met\n"
     "afbeeldingen)"},
    {OptionId::record, "record", 0, "FILE", "BESTAND", OptionHost::window, std::nullopt,
     "write the session as a key script for --headless --script",
     "schrijf het spel op als toetsenscript voor\n"
     "--headless --script"},
    {OptionId::headless, "headless", 0, nullptr, nullptr, OptionHost::headless, std::nullopt,
     "run without a window",
     "speel zonder venster"},
    {OptionId::keys, "keys", 0, "\"TOKENS\"", "\"TOETSEN\"", OptionHost::headless, std::nullopt,
     "keys to type, e.g. \"3 1 a wait:10 shot:map Esc\"\n"
     "(a wait is at most wait:1000000)",
     "de toetsen, bijvoorbeeld \"3 1 a wait:10 shot:map Esc\"\n"
     "(een wachttijd is ten hoogste wait:1000000)"},
    {OptionId::script, "script", 0, "FILE", "BESTAND", OptionHost::headless, std::nullopt,
     "key tokens from a file; --keys and --script may be\n"
     "repeated, and play in the order given",
     "toetsen uit een bestand; --keys en --script mogen\n"
     "vaker gegeven worden, en spelen in die volgorde"},
    {OptionId::shot_dir, "shot-dir", 0, "DIR", "MAP", OptionHost::headless, std::nullopt,
     "where the script's shot:NAME files go (default: .);\n"
     "NAME is a plain file name, and an existing file is\n"
     "never replaced",
     "waar de shot:NAAM-bestanden van het script komen\n"
     "(standaard: .); NAAM is een gewone bestandsnaam, en\n"
     "een bestaand bestand wordt nooit vervangen"},
    {OptionId::screenshot, "screenshot", 0, "FILE", "BESTAND", OptionHost::headless, std::nullopt,
     "write an indexed PNG of the last screen",
     "schrijf een PNG met kleurnummers van het laatste\n"
     "scherm"},
    {OptionId::cells, "cells", 0, "FILE", "BESTAND", OptionHost::headless, std::nullopt,
     "write the text cells of the last screen (UTF-8)",
     "schrijf de tekst van het laatste scherm (UTF-8)"},
    {OptionId::idle, "idle", 0, "N", "N", OptionHost::headless, OptionRange{1, 1000000000},
     "stop with status 3 after N empty polls once the keys\n"
     "are used up (default 10000)",
     "stop met status 3 na N keer zonder toets als de\n"
     "toetsen op zijn (standaard 10000)"},
    {OptionId::list, "list", 0, "FILE", "BESTAND", OptionHost::both, std::nullopt,
     "a list of one's own (its format: eigen-lijst.md\n"
     "in the documentation), asked in place of the\n"
     "cities of its region",
     "een eigen lijst (het formaat: eigen-lijst.md in de\n"
     "documentatie), gevraagd in plaats van de steden van\n"
     "haar kaart"},
    {OptionId::results, "results", 0, "FILE", "BESTAND", OptionHost::both, std::nullopt,
     "add a row per answered question to FILE (CSV)",
     "voeg per beantwoorde vraag een regel toe aan BESTAND\n"
     "(CSV)"},
    {OptionId::mode, "mode", 0, "MODE", "MODUS", OptionHost::both, std::nullopt,
     "how the quiz asks: name the marked place out of\n"
     "three (kiezen, the default), or point at the asked\n"
     "place on the map (aanwijzen: \"Waar ligt ...?\")",
     "hoe de quiz vraagt: kies de naam van de aangewezen\n"
     "plaats uit drie (kiezen, standaard), of wijs de\n"
     "gevraagde plaats aan op de kaart (aanwijzen:\n"
     "\"Waar ligt ...?\")"},
    {OptionId::naam, "naam", 0, "NAME", "NAAM", OptionHost::both, std::nullopt,
     "the pupil's name, in the results file's naam column",
     "de naam van de leerling, in de kolom naam van het\n"
     "resultatenbestand"},
    {OptionId::oefen, "oefen", 0, "FILE", "BESTAND", OptionHost::both, std::nullopt,
     "practise the places answered wrong in the last quiz\n"
     "of the results file FILE (same map and way of asking)",
     "oefen de plaatsen die in de laatste quiz van het\n"
     "resultatenbestand BESTAND fout waren (dezelfde kaart\n"
     "en manier van vragen)"},
    {OptionId::clock, "clock", 0, "HH:MM:SS.CC", "UU:MM:SS.HH", OptionHost::both, std::nullopt,
     "the time of day read for the random seed",
     "de tijd die als begin van het toeval gelezen wordt"},
    {OptionId::data, "data", 0, "DIR", "MAP", OptionHost::both, std::nullopt,
     "read the maps and place files from DIR; by default\n"
     "the current folder when it holds any of them, else\n"
     "the installed data folder (../share/zarv beside the\n"
     "program), else the current folder",
     "lees de kaarten en plaatsbestanden uit MAP;\n"
     "standaard de huidige map als er een ervan in staat,\n"
     "anders de geïnstalleerde map (../share/zarv naast het\n"
     "programma), anders de huidige map"},
    {OptionId::help, "help", 'h', nullptr, nullptr, OptionHost::both, std::nullopt,
     "this text",
     "deze tekst"},
    {OptionId::version, "version", 'V', nullptr, nullptr, OptionHost::both, std::nullopt,
     "version and licences",
     "versie en licenties"},
};
// clang-format on

// Where the help text starts on each line.
constexpr std::size_t help_text_column = 25;

} // namespace

// The span looks straight into the constant array, so it stays valid for the whole run and keeps
// the order of the rows. Nothing is copied.
std::span<const OptionRow> option_table()
{
    return rows;
}

// Compares whole names, case included: "scale" finds its row, while "Scale", "scal" and "--scale"
// find none. The short letters are not looked at, so "h" finds nothing either. The pointer leads
// into the constant table and is never the caller's to free.
const OptionRow* find_option(const std::string& name)
{
    for (const OptionRow& row : rows) {
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

// Goes through the table once and appends, for each row of the host, a left part padded to the
// text column and then the help text line by line. The rows keep their table order, so moving a
// row moves it in the help too. A host without rows would give an empty string.
std::string option_help(OptionHost host, HelpLanguage language)
{
    const bool dutch = language == HelpLanguage::dutch;
    std::string help;
    for (const OptionRow& row : rows) {
        // An exact match, so the options for both hosts appear only when OptionHost::both is asked
        // for, not among those of the window or headless host as well. A full help text takes one
        // call for each host.
        if (row.host != host) {
            continue;
        }
        std::string left = "  ";
        // With a letter the left part begins "  -h, --help"; without one the long name moves up to
        // the third column, as in "  --scale N".
        if (row.letter != 0) {
            left += std::string("-") + row.letter + ", ";
        }
        left += std::string("--") + row.name;
        // A flag has nullptr in both value and waarde, and then nothing follows its name. A row
        // has to fill both or neither, or the two languages would disagree on whether the option
        // takes a value.
        if (const char* value = dutch ? row.waarde : row.value) {
            left += std::string(" ") + value;
        }
        // At least two spaces part the option from its text. "  --scale N" has 11 characters and
        // is filled up to 25; "  --speed classic|max|N" has 23, and 23 + 2 just reaches 25. A
        // longer left part would push its own first line to the right, while the lines below it
        // stayed at column 25. The size counts bytes, which equals columns only as long as names
        // and values are plain ASCII.
        left.resize(std::max(left.size() + 2, help_text_column), ' ');
        const std::string text = dutch ? row.tekst : row.text;
        std::size_t start = 0;
        // Each round takes one line of the text. For "ab\ncd" the first round finds end = 2 and
        // writes "ab" after the left part; the second starts at 3, finds no newline and writes
        // "cd" after 25 spaces.
        while (true) {
            const std::size_t end = text.find('\n', start);
            // A start of 0 marks the first line, since each later one begins at 1 or more. On the
            // last line end is npos, and end - start is then a count so large that substr stops at
            // the end of the text.
            help += (start == 0 ? left : std::string(help_text_column, ' ')) + text.substr(start, end - start) + "\n";
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
    return help;
}

// The whole text has to be the number, and an empty result stands for each kind of refusal, so a
// caller can tell a refused text from a valid 0. With the range 1 to 16, "16" gives 16, while
// "17", "0", "4x" and "" give nothing.
std::optional<long> number_in_range(const std::string& text, OptionRange range)
{
    char* end = nullptr;
    // strtol sets errno when the number does not fit a long but never clears it, so an error left
    // by an earlier call would make a good number look too large.
    errno = 0;
    // Base 10 is fixed: "010" is ten, and "0x10" stops at the x and is refused below. strtol
    // itself skips leading white space and takes a sign, so " +5" reads as 5.
    const long value = std::strtol(text.c_str(), &end, 10);
    // In order: no digits at all, something left after the digits, a number beyond long, and a
    // number outside the range. The errno test is needed besides the range, because strtol then
    // returns the nearest long, which a range reaching that far would accept.
    if (end == text.c_str() || *end != '\0' || errno != 0 || value < range.low || value > range.high) {
        return std::nullopt;
    }
    return value;
}

} // namespace zarv
