// Key scripts for the headless host: keys, pauses, screenshots and the clock,
// as blank-separated tokens.
//
//   a  3  E  ,       one printable character stands for itself
//   Esc Enter Space Tab Backspace Left Right Up Down F1 ... F10
//   #N               the one-byte key N;  #0,N  the two-byte key text 0, N
//   wait:N           the next N polls find no key
//   shot:NAME        NAME.png and NAME.txt of the screen at that moment
//   clock:HH:MM:SS.CC  the time of day read for the seed
//   //               in a script file: the rest of the line is a comment
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/text.h"

namespace zarv {

struct ScriptItem {
    enum class Kind { key, wait, shot } kind = Kind::key;
    Text key;         // key
    long count = 0;   // wait
    std::string name; // shot
};

struct KeyScript {
    std::vector<ScriptItem> items;
    std::optional<ClockReading> clock;
};

// Appends the tokens of `text` to `script`; on a bad token returns false with
// a message in `error`.
bool parse_key_script(const std::string& text, KeyScript& script, std::string& error);

std::optional<ClockReading> parse_clock(const std::string& text);

// The script token for a key text, for recording.
std::string key_token(const Text& key);

} // namespace zarv
