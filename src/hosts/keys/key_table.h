// The one table of the keys without a printable character (and Space): for
// each, the PC's key text and its name in every vocabulary that names it, the
// key scripts' token, the browser's KeyboardEvent.key and the window's key
// name (SDL's). Every host and the key scripts translate through it;
// characters come separately, as code page 437 bytes of the host's text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace zarv {

// A key script's named token ("Esc", "Left", "F1", "Space"): its key text.
std::optional<Text> token_key_text(std::string_view token);

// The token that names a key text, or nothing for a key without a name.
std::optional<std::string_view> key_text_token(const Text& key);

// The page's key: KeyboardEvent.key, with Ctrl held or not. A named key
// ("ArrowRight", "Escape"), a single character in code page 437 ("a", "ë"),
// or with Ctrl a letter (its control code); nothing for anything else
// ("Shift", "Dead", Ctrl with a digit, a character the PC lacks).
std::optional<Text> browser_key_text(std::string_view key, bool ctrl);

// The browser's names of the keys the page takes over from the browser (their
// default action prevented), one a line (" " among them). Tab stays the
// browser's, so that the page's buttons can be reached by keyboard.
std::string page_claimed_keys();

// The window's key, by SDL's key name ("Right", "Return", "Keypad 6"). The
// numeric pad's keys are named apart: the window passes them only while they
// do not type a digit (Num Lock off).
std::optional<Text> window_key_text(std::string_view name);

// Ctrl with a letter a to z (either case): its control code as a key text;
// nothing for any other character.
std::optional<Text> control_key_text(char letter);

} // namespace zarv
