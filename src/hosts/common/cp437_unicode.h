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

} // namespace zarv
