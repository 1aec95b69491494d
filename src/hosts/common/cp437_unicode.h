// Code page 437 and Unicode, at the edges of the machine: text dumps, the
// terminal, and the characters that a window's text input delivers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zarv {

char32_t cp437_to_unicode(uint8_t byte);
void append_utf8(std::string& out, char32_t code);
std::string utf8_of_cp437(const std::string& text);
// The printable code page 437 byte of a character, if it has one.
std::optional<uint8_t> cp437_of_unicode(char32_t code);

// The code points of a UTF-8 text (a broken sequence gives what it can).
std::u32string decode_utf8(const std::string& text);

// A UTF-8 text in code page 437; characters it lacks are left out and
// counted in `missing` when given.
std::string cp437_of_utf8(const std::string& text, int* missing = nullptr);

} // namespace zarv
