// Key scripts, replayed by the headless host and recorded by the window: keys, pauses, screenshots and the clock,
// as blank-separated tokens.
//
//   a  3  E  ,       one printable character stands for itself
//   Esc Enter Space Tab Backspace Left Right Up Down Home End PageUp PageDown
//   Insert Delete F1 ... F10
//   #N               the one-byte key N;  #0,N  the two-byte key text 0, N
//   Shift+KEY        a key without a character (Shift+Left) pressed with Shift held
//   point:X,Y        a press of the pointing device at pixel (X, Y) of the screen
//   wait:N           the next N polls find no key (N at most 1000000)
//   shot:NAME        NAME.png and NAME.txt of the screen at that moment; NAME is
//                    a plain file name (no folder part, no leading dot)
//   clock:HH:MM:SS.CC  the time of day read for the seed
//   //               in a script file: the rest of the line is a comment
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/text.h"

namespace zarv {

// The longest wait a script may ask for: a few bytes of someone else's script
// must not keep a replay busy for minutes.
inline constexpr long max_wait_polls = 1000000;

struct ScriptItem {
    enum class Kind { key, wait, shot, point } kind = Kind::key;
    Text key;           // key
    bool shift = false; // key: pressed with Shift held
    long count = 0;     // wait
    std::string name;   // shot
    int x_px = 0;       // point
    int y_px = 0;       // point
};

struct KeyScript {
    std::vector<ScriptItem> items;
    std::optional<ClockReading> clock;
};

// Appends the tokens of `text` to `script`; on a bad token (a shot name that
// is not a plain file name among them) returns false with a message in
// `error` that names the token, its control bytes escaped.
bool parse_key_script(const std::string& text, KeyScript& script, std::string& error);

// Exactly HH:MM:SS.CC in digits, a time of day.
std::optional<ClockReading> parse_clock(const std::string& text);

// One key token (a name from the key table, #N, #0,N or a character): its key
// text; nothing for any other token, wait:, shot: and clock: among them.
std::optional<Text> key_of_token(const std::string& token);

// The script token for a key text, for recording; with `shift`, a key
// without a character gets its Shift+ form.
std::string key_token(const Text& key, bool shift = false);

// "point:X,Y"
std::string point_token(int x_px, int y_px);

// "clock:HH:MM:SS.CC"
std::string clock_token(const ClockReading& clock);

// Writes a session as a key script: the clock read for the seed, then each
// key as the poll that takes it finds it, after a wait for the empty polls
// before it, so that the script replays the same game.
class ScriptRecorder {
public:
    void record_clock(const ClockReading& clock);
    // Called at every poll, after the host has delivered its keys.
    void record_poll(const Keyboard& keyboard);
    // The script recorded since the last call.
    std::string take_text();

private:
    std::string text_;
    long empty_polls_ = 0;
};

} // namespace zarv
