// Parsing key scripts.
#include "hosts/keys/key_script.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <utility>

#include "hosts/keys/key_table.h"
#include "hosts/text/cp437_unicode.h"
#include "hosts/text/message.h"
#include "hosts/text/translation.h"
#include "platform/graphics_screen.h"
#include "platform/keyboard.h"

namespace zarv {

namespace {

// Translates key scripts in both directions. parse_key_script cuts the text into tokens;
// parse_token handles the prefixed forms and leaves the others to key_of_token. Going back,
// ScriptRecorder joins the texts of clock_token and key_token into a script.
std::optional<long> parse_number(const std::string& text, long low, long high)
{
    long value = 0;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so the end must have been reached:
    // "12x" reads as 12 but is refused.
    if (text.empty() || result.ec != std::errc{} || result.ptr != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// A single character typed as UTF-8: its code page 437 byte.
std::optional<uint8_t> single_character(const std::string& token)
{
    const std::u32string codes = decode_utf8(token);
    if (codes.size() != 1) {
        return std::nullopt;
    }
    if (token.size() == 1) {
        // A NUL byte alone is no key the PC delivers (#0 is refused too).
        if (token[0] == '\0') {
            return std::nullopt;
        }
        return static_cast<uint8_t>(token[0]);
    }
    return cp437_of_unicode(codes[0]);
}

// A script may come from someone else: its shots are written only beside each
// other, in the folder the runner chose, never through a path of the script's,
// and under names that list safely (no control bytes).
bool plain_file_name(const std::string& name)
{
    // Without the cast, the bytes of a UTF-8 letter would be negative where char is signed, and
    // would count as control bytes.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    // Refusing a leading dot also rules out "." and "..".
    return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && std::none_of(name.begin(), name.end(), control);
}

// Returns nothing for a bad token. When `error` is left empty, the caller supplies the general
// message, so only cases with something more exact to say fill it.
std::optional<ScriptItem> parse_token(const std::string& token, KeyScript& script, std::string& error)
{
    ScriptItem item;
    if (token.rfind("wait:", 0) == 0) {
        const auto count = parse_number(token.substr(5), 0, max_wait_polls);
        if (!count) {
            // Digits alone mean that the number was too large, as in wait:2000000, which gets its
            // own message; wait:x and a bare wait: get the general one.
            if (token.size() > 5 && token.find_first_not_of("0123456789", 5) == std::string::npos) {
                error =
                    format_message(tr("a wait is at most wait:%ld, not %s"), max_wait_polls, escaped(token).c_str());
            }
            return std::nullopt;
        }
        item.kind = ScriptItem::Kind::wait;
        item.count = *count;
        return item;
    }
    // A bare "shot:" falls through to key_of_token, which finds no key for it, and so ends as an
    // unknown token.
    if (token.rfind("shot:", 0) == 0 && token.size() > 5) {
        item.kind = ScriptItem::Kind::shot;
        item.name = token.substr(5);
        if (!plain_file_name(item.name)) {
            error =
                format_message(tr("a shot name is a plain file name (no folder, no leading dot, no control byte): %s"),
                               escaped(token).c_str());
            return std::nullopt;
        }
        return item;
    }
    if (token.rfind("point:", 0) == 0) {
        const std::string place = token.substr(6);
        const std::size_t comma = place.find(',');
        // Without a comma the whole text is read as X, and Y stays empty: point:10 is refused for
        // its missing Y.
        const auto x = parse_number(place.substr(0, comma), 0, screen_width_px - 1);
        const auto y =
            comma == std::string::npos ? std::nullopt : parse_number(place.substr(comma + 1), 0, screen_height_px - 1);
        if (!x || !y) {
            error = format_message(tr("a point is point:X,Y with X from 0 to %d and Y from 0 to %d: %s"),
                                   screen_width_px - 1, screen_height_px - 1, escaped(token).c_str());
            return std::nullopt;
        }
        item.kind = ScriptItem::Kind::point;
        item.x_px = static_cast<int>(*x);
        item.y_px = static_cast<int>(*y);
        return item;
    }
    if (token.rfind("Shift+", 0) == 0) {
        // Only keys without a character: Shift with a letter types its capital.
        auto key = token_key_text(token.substr(6));
        // Two bytes mark a key without a character. Shift+Left passes, while Shift+Enter, a
        // one-byte key, is refused.
        if (!key || key->size() != 2) {
            return std::nullopt;
        }
        item.key = std::move(*key);
        item.shift = true;
        return item;
    }
    if (token.rfind("clock:", 0) == 0) {
        const auto clock = parse_clock(token.substr(6));
        if (!clock) {
            return std::nullopt;
        }
        // The clock belongs to the whole script and not to a place in it, so a later clock token
        // replaces an earlier one.
        script.clock = *clock;
        item.kind = ScriptItem::Kind::wait; // a wait of no polls: nothing happens
        return item;
    }
    if (auto key = key_of_token(token)) {
        item.key = std::move(*key);
        return item;
    }
    return std::nullopt;
}

} // namespace

// Names from the table come first, then the number forms, then single characters. A lone "#" is
// too short for a number form and so stands for itself.
std::optional<Text> key_of_token(const std::string& token)
{
    if (auto named = token_key_text(token)) {
        return named;
    }
    if (token.size() > 1 && token[0] == '#') {
        const std::string number = token.substr(1);
        // "#0,75" gives the two-byte text 0, 75. Plain "#0" goes on to the range below, which
        // starts at 1, and is refused.
        if (number.rfind("0,", 0) == 0) {
            const auto scan = parse_number(number.substr(2), 0, 255);
            if (!scan) {
                return std::nullopt;
            }
            return extended_key(static_cast<uint8_t>(*scan));
        }
        const auto code = parse_number(number, 1, 255);
        if (!code) {
            return std::nullopt;
        }
        return Text(1, static_cast<char>(*code));
    }
    if (const auto byte = single_character(token)) {
        return Text(1, static_cast<char>(*byte));
    }
    return std::nullopt;
}

std::optional<ClockReading> parse_clock(const std::string& text)
{
    // Exactly HH:MM:SS.CC, two digits each: no sign, no blank.
    constexpr std::string_view shape = "00:00:00.00";
    // The equal length is what lets the loop and `field` index the text without further checks.
    if (text.size() != shape.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A '0' in the shape asks for any digit; every other character must match exactly.
        if (shape[i] == '0' ? !digit : text[i] != shape[i]) {
            return std::nullopt;
        }
    }
    // Reads two digits at an offset: "23:59:07.50" gives 23, 59, 7 and 50. The hundredths need no
    // range check, since two digits cannot pass 99.
    const auto field = [&](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    const ClockReading clock{field(0), field(3), field(6), field(9)};
    if (clock.hours > 23 || clock.minutes > 59 || clock.seconds > 59) {
        return std::nullopt;
    }
    return clock;
}

// Tokens before a bad one stay in `script`, as does a clock already read, so after false the
// caller holds a partial script.
bool parse_key_script(const std::string& text, KeyScript& script, std::string& error)
{
    // Tokens are separated by blanks; "//" ends the line. Plain string work
    // here, no streams: the browser build carries every byte of this code.
    constexpr const char* blanks = " \t\v\f\r";
    std::size_t position = 0;
    while (position < text.size()) {
        // The last line may lack its newline: find then gives npos, and min cuts it to the size of
        // the text.
        const std::size_t line_end = std::min(text.find('\n', position), text.size());
        const std::string line = text.substr(position, line_end - position);
        position = line_end + 1;
        std::size_t at = line.find_first_not_of(blanks);
        while (at != std::string::npos) {
            const std::size_t end = std::min(line.find_first_of(blanks, at), line.size());
            const std::string token = line.substr(at, end - at);
            at = line.find_first_not_of(blanks, end);
            // Only a token that is exactly "//" starts a comment; "a//b" goes to parse_token like
            // any other.
            if (token == "//") {
                break;
            }
            error.clear();
            const auto item = parse_token(token, script, error);
            if (!item) {
                if (error.empty()) {
                    error = format_message(tr("not a key script token: %s"), escaped(token).c_str());
                }
                return false;
            }
            // Drops waits of no polls: wait:0, and the placeholder that a clock token leaves.
            if (item->kind != ScriptItem::Kind::wait || item->count > 0) {
                script.items.push_back(*item);
            }
        }
    }
    return true;
}

// Prefers the table's name, then #0,N for two-byte keys, then the character itself, then #N. Shift
// is written only for two-byte keys, because the parser refuses it on others.
std::string key_token(const Text& key, bool shift)
{
    if (const auto named = key_text_token(key)) {
        return (shift && key.size() == 2 ? "Shift+" : "") + std::string(*named);
    }
    if (key.size() == 2 && key[0] == '\0') {
        std::string token = "#0,";
        token += std::to_string(static_cast<unsigned char>(key[1]));
        return token;
    }
    const auto byte = static_cast<unsigned char>(key[0]);
    // Only visible ASCII is written as itself. '#' becomes #35, '/' becomes #47 and byte 130
    // becomes #130, which keeps the recorded text plain ASCII.
    if (key.size() == 1 && byte > 32 && byte < 127 && byte != '#' && byte != '/') {
        return key;
    }
    std::string token = "#";
    token += std::to_string(byte);
    return token;
}

} // namespace zarv

namespace zarv {

std::string point_token(int x_px, int y_px)
{
    return "point:" + std::to_string(x_px) + "," + std::to_string(y_px);
}

std::string clock_token(const ClockReading& clock)
{
    // The padding to two digits is needed because parse_clock accepts nothing shorter; a time of
    // day takes 17 characters and the final NUL.
    char text[32];
    std::snprintf(text, sizeof text, "clock:%02d:%02d:%02d.%02d", clock.hours, clock.minutes, clock.seconds,
                  clock.hundredths);
    return text;
}

void ScriptRecorder::record_clock(const ClockReading& clock)
{
    text_ += clock_token(clock) + "\n";
}

// Only looks at the front key and leaves it in the queue for the program to take.
void ScriptRecorder::record_poll(const Keyboard& keyboard)
{
    if (keyboard.queue.empty()) {
        ++empty_polls_;
        return;
    }
    // Three empty polls and then Left are written as "wait:3 Left". Empty polls after the last key
    // are not written until another key comes.
    if (empty_polls_ > 0) {
        text_ += "wait:" + std::to_string(empty_polls_) + " ";
    }
    text_ += key_token(keyboard.queue.front(), keyboard.shift_held) + "\n";
    empty_polls_ = 0;
}

std::string ScriptRecorder::take_text()
{
    // The count of empty polls is kept, so a wait that spans two calls comes out whole in the
    // later text.
    return std::exchange(text_, {});
}

} // namespace zarv
