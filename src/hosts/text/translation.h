// The program's own messages (--help, option errors, what went wrong with a
// file) in the user's language: written in English, translated by the
// catalogue msgfmt makes of po/nl.po when the locale asks for Dutch. The quiz's screens are Dutch
// whatever the locale and never pass through here.
#pragma once

#include <string>

namespace zarv {

// Chooses the language from the environment as gettext does (LC_ALL,
// LC_MESSAGES, LANG, then LANGUAGE's list), whether or not the system has
// that locale, and reads its catalogue: share/locale beside the installed
// program, else locale/ beside a program in its build folder. Only the
// messages follow the language, in UTF-8; numbers, the character set and
// everything else stay as in the C locale.
void start_translation();

// `message` in the user's language; xgettext finds the messages by this name.
const char* tr(const char* message) __attribute__((format_arg(1)));

// A printf-style message, as text.
std::string format_message(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

} // namespace zarv
