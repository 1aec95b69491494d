// Texts as the program sees them: byte strings in code page 437, ordered by
// unsigned byte value.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace zarv {

using Text = std::string;

// Byte by byte as unsigned values; a proper prefix is the lesser text.
std::strong_ordering compare_text(const Text& a, const Text& b);

// The one-byte text holding `code`; raises 5 outside 0 to 255.
Text char_text(int16_t code);

// The capital of an ASCII letter a to z; every other byte as it is. Names
// and number prefixes ignore letter case only within ASCII.
inline char ascii_upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// `count` copies of the first byte of `pattern`; raises 5 for an empty
// pattern or a negative count.
Text repeat_char(int16_t count, const Text& pattern);

} // namespace zarv
