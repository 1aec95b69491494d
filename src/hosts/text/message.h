// The program's messages on standard error. A text from outside (a key
// token, a file name, an option's value) may hold bytes that a terminal acts
// on, such as escape sequences that set its title or clear it: messages show
// such bytes escaped, as \xHH.
#pragma once

#include <string>
#include <string_view>

namespace zarv {

// `text` with every control byte (C0, DEL, the C1 controls in UTF-8) and
// every byte that is not part of well-formed UTF-8 written as \xHH. Escaping
// an escaped text changes nothing.
std::string escaped(std::string_view text);

// "zarv: MESSAGE" and a line end on standard error, escaped.
void print_message(const std::string& message);

} // namespace zarv
