// Number conversion of numeric items.
#include "platform/number_conversion.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/random.h"

namespace zarv {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A hexadecimal or octal number is an integer like any other: above 32767 it
// overflows, or, with a per-cent mark, is a type mismatch. Its digits end at
// the first byte that is not one, a blank too; the mark stands right after.
int16_t radix_value(const Text& s, std::size_t i, unsigned radix)
{
    long value = 0;
    bool too_big = false;
    for (; i < s.size(); ++i) {
        const char c = ascii_upper(s[i]);
        unsigned digit = 0;
        if (is_digit(c)) {
            digit = static_cast<unsigned>(c - '0');
        } else if (radix == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            break;
        }
        if (digit >= radix) {
            break;
        }
        value = value * static_cast<long>(radix) + static_cast<long>(digit);
        if (value > 32767) {
            too_big = true;
            value = 32767; // keeps the sum small however many digits follow
        }
    }
    if (too_big) {
        raise_error(i < s.size() && s[i] == '%' ? ErrorCode::type_mismatch : ErrorCode::overflow);
    }
    return static_cast<int16_t>(value);
}

// The number after an ampersand: &H hexadecimal, &O or & and a digit octal.
int16_t ampersand_value(const Text& s, std::size_t i)
{
    if (i >= s.size()) {
        return 0;
    }
    const char kind = ascii_upper(s[i]);
    if (kind == 'H') {
        return radix_value(s, i + 1, 16);
    }
    if (kind == 'O') {
        return radix_value(s, i + 1, 8);
    }
    return is_digit(kind) ? radix_value(s, i, 8) : 0;
}

} // namespace

int16_t numeric_value(const Text& item)
{
    // Only the first 255 bytes count. Blanks, tabs and line ends between the
    // characters of a decimal number are ignored; inside an ampersand number
    // they end it.
    const Text head = item.substr(0, 255);
    std::size_t start = 0;
    while (start < head.size() && is_blank(head[start])) {
        ++start;
    }
    if (start < head.size() && head[start] == '&') {
        return ampersand_value(head, start + 1);
    }
    Text s;
    for (const char c : head) {
        if (!is_blank(c)) {
            s += c;
        }
    }
    std::size_t i = 0;
    Text number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        number += s[i++];
    }
    bool any_digit = false;
    bool plain_integer = true;
    while (i < s.size() && is_digit(s[i])) {
        number += s[i++];
        any_digit = true;
    }
    if (i < s.size() && s[i] == '.') {
        plain_integer = false;
        number += s[i++];
        while (i < s.size() && is_digit(s[i])) {
            number += s[i++];
            any_digit = true;
        }
    }
    if (!any_digit) {
        return 0;
    }
    if (i < s.size() && (ascii_upper(s[i]) == 'E' || ascii_upper(s[i]) == 'D')) {
        std::size_t j = i + 1;
        Text exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            exponent += s[j++];
        }
        if (j < s.size() && is_digit(s[j])) {
            while (j < s.size() && is_digit(s[j])) {
                exponent += s[j++];
            }
            number += exponent;
            plain_integer = false;
            i = j;
        }
    }
    const bool per_cent = i < s.size() && s[i] == '%';
    errno = 0;
    const double value = std::strtod(number.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(value)) {
        raise_error(ErrorCode::overflow);
    }
    const bool integral = value == std::floor(value) && value >= -32768.0 && value <= 32767.0;
    if (per_cent && !integral) {
        raise_error(ErrorCode::type_mismatch);
    }
    if (plain_integer && integral) {
        return static_cast<int16_t>(value);
    }
    // Half to the even neighbour; 6 when the result leaves the 16-bit range.
    return round_to_int16(value);
}

} // namespace zarv
