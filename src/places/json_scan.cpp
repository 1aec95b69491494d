// Walking JSON text.
#include "places/json_scan.h"

#include <cstdint>

namespace zarv {

// Moves one position, `at`, forward through JSON text and hands back single values without
// building a tree. The object and list templates take the brackets and commas and call back at
// each value; the callback must move past that value by reading or skipping it. Skipping a nested
// value goes through the same templates, one level deeper each time. A false result is passed up
// by each caller and ends the walk, with `at` left wherever the fault was met.
void JsonScan::skip_blanks()
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) {
        ++at;
    }
}

// When the character differs, the blanks before it stay skipped but the character itself is left
// for the next call.
bool JsonScan::take(char c)
{
    skip_blanks();
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

bool JsonScan::string(std::string& out)
{
    out.clear();
    if (!take('"')) {
        return false;
    }
    while (at < text.size()) {
        const char c = text[at++];
        if (c == '"') {
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (at >= text.size()) {
            return false;
        }
        const char escape = text[at++];
        if (escape == 'u') {
            uint32_t code = 0;
            for (int i = 0; i < 4; ++i, ++at) {
                // Past the end of the text a zero byte stands in; it is no hex digit, so a cut-off
                // escape fails just below.
                const char h = at < text.size() ? text[at] : '\0';
                const int digit = h >= '0' && h <= '9'   ? h - '0'
                                  : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                  : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                         : -1;
                if (digit < 0) {
                    return false;
                }
                code = code * 16 + static_cast<uint32_t>(digit);
            }
            // UTF-8; a lone surrogate half stays as it is: the names need none.
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
            continue;
        }
        const char* const from = "nrtbf";
        const char* const to = "\n\r\t\b\f";
        const std::string_view escapes(from);
        // The place in `from` picks the character in `to`. A character not found there stands for
        // itself, which covers the quote, the backslash and the slash.
        const std::size_t which = escapes.find(escape);
        out += which == std::string_view::npos ? escape : to[which];
    }
    return false;
}

bool JsonScan::whole_number(long& out)
{
    skip_blanks();
    const bool negative = at < text.size() && text[at] == '-';
    // Digits are counted from here, without the sign, so a lone "-" is caught as having none.
    const std::size_t digits = at + (negative ? 1 : 0);
    std::size_t end = digits;
    long value = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - digits < 12) {
        value = value * 10 + (text[end++] - '0');
    }
    // At most 12 digits are taken, and a 13th still waiting is a failure. So is a fraction or an
    // exponent: 1.5 and 2e3 are both refused.
    if (end == digits || (end < text.size() && (text[end] == '.' || text[end] == 'e' || text[end] == 'E' ||
                                                (text[end] >= '0' && text[end] <= '9')))) {
        return false;
    }
    at = end;
    out = negative ? -value : value;
    return true;
}

bool JsonScan::skip_value(int depth)
{
    // `c` is only looked at below, not taken, because the object, list and string readers expect
    // to take their opening character themselves.
    skip_blanks();
    if (depth > json_depth_limit || at >= text.size()) {
        return false;
    }
    const char c = text[at];
    if (c == '{') {
        return scan_object(*this, [depth](const std::string&, JsonScan& scan) { return scan.skip_value(depth + 1); });
    }
    if (c == '[') {
        return scan_list(*this, [depth](JsonScan& scan) { return scan.skip_value(depth + 1); });
    }
    if (c == '"') {
        // The string is decoded and thrown away, so that an escaped quote inside it is not
        // mistaken for its end.
        std::string ignored;
        return string(ignored);
    }
    // A number or a word: the characters they are made of.
    const std::size_t start = at;
    while (at < text.size() && std::string_view("+-.0123456789eEtruefalsn").find(text[at]) != std::string_view::npos) {
        ++at;
    }
    const std::string_view token = text.substr(start, at - start);
    // Apart from the three words, the first character decides: "-1.5e3" passes, while "nul" and
    // "+1" fail.
    return !token.empty() && (token == "true" || token == "false" || token == "null" ||
                              std::string_view("-0123456789").find(token[0]) != std::string_view::npos);
}

} // namespace zarv
