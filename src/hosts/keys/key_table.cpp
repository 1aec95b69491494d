// The key table.
#include "hosts/keys/key_table.h"

#include <array>

#include "hosts/text/cp437_unicode.h"
#include "platform/keyboard.h"

namespace zarv {

namespace {

// Keeps one table of the keys that have names, with a column for each place a name can come from,
// so that scripts, the browser and the window agree on the key text. The lookups by name share one
// search, which is told the column to compare; key_text_token searches the other way, from text to
// name. Keys outside the table are handled only for the browser and for Ctrl with a letter.
struct NamedKey {
    Text text;
    const char* token;   // in key scripts
    const char* browser; // KeyboardEvent.key
    const char* window;  // SDL_GetKeyName; null where text input brings it
    const char* keypad;  // SDL_GetKeyName of the numeric pad's key for it, if any
};

Text byte_key(uint8_t byte)
{
    return Text(1, static_cast<char>(byte));
}

// Built at the first call, so it does not depend on the order in which static objects are set up.
// The array size must equal the number of rows: an unfilled row would have a null token, which
// key_text_token cannot turn into a view.
const std::array<NamedKey, 25>& named_keys()
{
    static const std::array<NamedKey, 25> table = {{
        {byte_key(key_escape), "Esc", "Escape", "Escape", nullptr},
        {byte_key(key_enter), "Enter", "Enter", "Return", "Keypad Enter"},
        {byte_key(key_space), "Space", " ", nullptr, nullptr},
        {byte_key(key_tab), "Tab", "Tab", "Tab", nullptr},
        {byte_key(key_backspace), "Backspace", "Backspace", "Backspace", nullptr},
        {extended_key(scan_left), "Left", "ArrowLeft", "Left", "Keypad 4"},
        {extended_key(scan_right), "Right", "ArrowRight", "Right", "Keypad 6"},
        {extended_key(scan_up), "Up", "ArrowUp", "Up", "Keypad 8"},
        {extended_key(scan_down), "Down", "ArrowDown", "Down", "Keypad 2"},
        {extended_key(scan_home), "Home", "Home", "Home", "Keypad 7"},
        {extended_key(scan_end), "End", "End", "End", "Keypad 1"},
        {extended_key(scan_page_up), "PageUp", "PageUp", "PageUp", "Keypad 9"},
        {extended_key(scan_page_down), "PageDown", "PageDown", "PageDown", "Keypad 3"},
        {extended_key(scan_insert), "Insert", "Insert", "Insert", "Keypad 0"},
        {extended_key(scan_delete), "Delete", "Delete", "Delete", "Keypad ."},
        {extended_key(scan_f1), "F1", "F1", "F1", nullptr},
        {extended_key(scan_f1 + 1), "F2", "F2", "F2", nullptr},
        {extended_key(scan_f1 + 2), "F3", "F3", "F3", nullptr},
        {extended_key(scan_f1 + 3), "F4", "F4", "F4", nullptr},
        {extended_key(scan_f1 + 4), "F5", "F5", "F5", nullptr},
        {extended_key(scan_f1 + 5), "F6", "F6", "F6", nullptr},
        {extended_key(scan_f1 + 6), "F7", "F7", "F7", nullptr},
        {extended_key(scan_f1 + 7), "F8", "F8", "F8", nullptr},
        {extended_key(scan_f1 + 8), "F9", "F9", "F9", nullptr},
        {extended_key(scan_f10), "F10", "F10", "F10", nullptr},
    }};
    return table;
}

// The key text of the row whose `column` holds `name`.
std::optional<Text> lookup(std::string_view name, const char* NamedKey::*column)
{
    for (const NamedKey& row : named_keys()) {
        // The null test must come first, because a string_view cannot be compared with a null
        // pointer; Space, for one, has no window name.
        if (row.*column != nullptr && name == row.*column) {
            return row.text;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Text> token_key_text(std::string_view token)
{
    return lookup(token, &NamedKey::token);
}

std::optional<std::string_view> key_text_token(const Text& key)
{
    for (const NamedKey& row : named_keys()) {
        if (row.text == key) {
            // The view points to a string literal, so it stays valid after the call.
            return row.token;
        }
    }
    return std::nullopt;
}

std::optional<Text> browser_key_text(std::string_view key, bool ctrl)
{
    if (auto named = lookup(key, &NamedKey::browser)) {
        return named;
    }
    // With Ctrl held, the key is a control code or nothing, and never falls through to the plain
    // character: Ctrl with 5 gives nothing. Named keys were matched above, so Ctrl does not change
    // them.
    if (ctrl) {
        return key.size() == 1 ? control_key_text(key[0]) : std::nullopt;
    }
    // A name such as "Shift" is more than one character; a character the PC
    // lacks gives no byte.
    if (decode_utf8(std::string(key)).size() != 1) {
        return std::nullopt;
    }
    const std::string bytes = cp437_of_utf8(std::string(key));
    if (bytes.size() != 1) {
        return std::nullopt;
    }
    return bytes;
}

// Each name ends with a newline. The list must be split at newlines and not at blanks, since the
// browser's name for Space is itself a blank.
std::string page_claimed_keys()
{
    std::string names;
    for (const NamedKey& row : named_keys()) {
        if (row.text != byte_key(key_tab)) {
            names += row.browser;
            names += '\n';
        }
    }
    return names;
}

std::optional<Text> window_key_text(std::string_view name)
{
    if (auto key = lookup(name, &NamedKey::window)) {
        return key;
    }
    // The main key's name is tried first; "Keypad 4" matches only here and gives the same text as
    // Left.
    return lookup(name, &NamedKey::keypad);
}

std::optional<Text> control_key_text(char letter)
{
    // Setting this bit turns a capital into its small letter: 'C' (0x43) becomes 'c' (0x63). '['
    // (0x5B) becomes 0x7B, beyond 'z', and is refused.
    const char small = static_cast<char>(letter | 0x20);
    if (small < 'a' || small > 'z') {
        return std::nullopt;
    }
    return Text(1, static_cast<char>(control_code(letter)));
}

} // namespace zarv
