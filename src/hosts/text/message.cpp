// Messages.
#include "hosts/text/message.h"

#include <cstdio>

#include "hosts/text/cp437_unicode.h"

namespace zarv {

namespace {

// The length of the well-formed UTF-8 sequence at `at` that encodes a
// character a terminal shows (not a control), or 0.
std::size_t shown_character_length(std::string_view text, std::size_t at)
{
    char32_t code = 0;
    const std::size_t length = utf8_sequence_at(text, at, code);
    const bool control = code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F);
    return control ? 0 : length;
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
        const auto byte = static_cast<unsigned char>(text[at++]);
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
    }
    return out;
}

void print_message(const std::string& message)
{
    std::fprintf(stderr, "zarv: %s\n", escaped(message).c_str());
}

} // namespace zarv
