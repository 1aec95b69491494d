// Walking JSON text without building it: the atlas's manifest is half a
// megabyte, of which the pointing quiz needs a few members. Outside bytes:
// every fault (a bad token, nesting too deep, a cut-off text) makes the walk
// fail, never crash.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarv {

// Nesting deeper than this is refused.
inline constexpr int json_depth_limit = 32;

struct JsonScan {
    std::string_view text;
    std::size_t at = 0;

    void skip_blanks();
    // The next character, blanks skipped, taken when it is `c`.
    bool take(char c);
    // Skips one value of any kind.
    bool skip_value(int depth = 0);
    // A string value, its escapes undone (\u as UTF-8).
    bool string(std::string& out);
    // A number value that is a whole number.
    bool whole_number(long& out);
};

// Calls `member(name, scan)` for each member of the object at the scan, with
// the scan at the member's value; `member` must take the value (or skip it)
// and return false to stop. False when the text is no object or a member
// failed.
template <typename Member> bool scan_object(JsonScan& scan, Member member)
{
    if (!scan.take('{')) {
        return false;
    }
    if (scan.take('}')) {
        return true;
    }
    for (;;) {
        std::string name;
        if (!scan.string(name) || !scan.take(':') || !member(name, scan)) {
            return false;
        }
        if (scan.take('}')) {
            return true;
        }
        if (!scan.take(',')) {
            return false;
        }
    }
}

// The same for the items of a list: `item(scan)`.
template <typename Item> bool scan_list(JsonScan& scan, Item item)
{
    if (!scan.take('[')) {
        return false;
    }
    if (scan.take(']')) {
        return true;
    }
    for (;;) {
        if (!item(scan)) {
            return false;
        }
        if (scan.take(']')) {
            return true;
        }
        if (!scan.take(',')) {
            return false;
        }
    }
}

} // namespace zarv
