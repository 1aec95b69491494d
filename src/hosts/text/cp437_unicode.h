// Code page 437 and Unicode, at the edges of the machine: text dumps, the
// terminal, and the characters that a window's text input delivers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// The length of the well-formed UTF-8 sequence at `at`, with its character
// in `code`: no overlong form, no surrogate, nothing above U+10FFFF. 0 for
// bytes that are not UTF-8.
std::size_t utf8_sequence_at(std::string_view text, std::size_t at, char32_t& code);

// Where a UTF-8 text cannot become code page 437: the byte offset, and the
// character there (0 when the bytes there are not UTF-8).
struct Utf8Fault {
    std::size_t offset = 0;
    char32_t code = 0;
};

// A UTF-8 text in code page 437, refusing what does not fit: ASCII bytes stay
// as they are (control bytes too), every other character must be one that
// the screen shows. The typographic apostrophes and dashes, which word
// processors put in for ' and -, become those. False at the first fault.
bool convert_utf8_to_cp437(const std::string& text, std::string& out, Utf8Fault& fault);

} // namespace zarv
