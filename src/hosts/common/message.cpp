// Messages.
#include "hosts/common/message.h"

#include <cstdio>

namespace zarv {

namespace {

// The length of the well-formed UTF-8 sequence at `at` that encodes a
// character a terminal shows (not a control), or 0.
std::size_t shown_character_length(std::string_view text, std::size_t at)
{
    // Plain char may be signed, and a byte from 0x80 up would then compare as negative.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead >= 0x20 && lead < 0x7F) {
        return 1;
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only begin overlong ones, so
    // none of them is a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1FU;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0FU;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07U;
        least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each further byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
        code = (code << 6) | (byte(at + i) & 0x3FU);
    }
    const bool control = code >= 0x80 && code <= 0x9F;
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // `least` rejects overlong forms: E0 80 AF decodes to 0x2F, below 0x800.
    if (code < least || code > 0x10FFFF || surrogate || control) {
        return 0;
    }
    return length;
}

} // namespace

std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = shown_character_length(text, at);
        if (length > 0) {
            out.append(text.substr(at, length));
            at += length;
            continue;
        }
        constexpr const char* digits = "0123456789abcdef";
        // Only one byte is escaped before looking again, so a broken sequence does not swallow
        // what follows: E2 82 41 becomes \xe2\x82A.
        const auto byte = static_cast<unsigned char>(text[at++]);
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
    }
    return out;
}

// Escaping the whole message keeps it on one line, since a newline inside it comes out as \x0a,
// and a zero byte cannot cut it short at c_str().
void print_message(const std::string& message)
{
    std::fprintf(stderr, "zarv: %s\n", escaped(message).c_str());
}

} // namespace zarv
