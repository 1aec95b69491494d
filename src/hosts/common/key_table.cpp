// The host key table.
#include "hosts/common/key_table.h"

#include <array>

#include "platform/keyboard.h"

namespace zarv {

namespace {

// Turns a host's keys into the key texts of the PC. Named keys are looked up in a table built
// once, while control letters are computed and need no entry. Both ways give a Text: one control
// byte, or what extended_key makes of a scan code.
struct KeyEntry {
    HostKey key;
    Text text;
};

const std::array<KeyEntry, 24>& key_table()
{
    // Built on the first call and shared from then on. F2 to F9 count up from scan_f1, so F5 is
    // scan_f1 + 4.
    static const std::array<KeyEntry, 24> table = {{
        {HostKey::escape, Text(1, static_cast<char>(key_escape))},
        {HostKey::enter, Text(1, static_cast<char>(key_enter))},
        {HostKey::backspace, Text(1, static_cast<char>(key_backspace))},
        {HostKey::tab, Text(1, static_cast<char>(key_tab))},
        {HostKey::up, extended_key(scan_up)},
        {HostKey::down, extended_key(scan_down)},
        {HostKey::left, extended_key(scan_left)},
        {HostKey::right, extended_key(scan_right)},
        {HostKey::home, extended_key(scan_home)},
        {HostKey::end, extended_key(scan_end)},
        {HostKey::page_up, extended_key(scan_page_up)},
        {HostKey::page_down, extended_key(scan_page_down)},
        {HostKey::insert, extended_key(scan_insert)},
        {HostKey::delete_key, extended_key(scan_delete)},
        {HostKey::f1, extended_key(scan_f1)},
        {HostKey::f2, extended_key(scan_f1 + 1)},
        {HostKey::f3, extended_key(scan_f1 + 2)},
        {HostKey::f4, extended_key(scan_f1 + 3)},
        {HostKey::f5, extended_key(scan_f1 + 4)},
        {HostKey::f6, extended_key(scan_f1 + 5)},
        {HostKey::f7, extended_key(scan_f1 + 6)},
        {HostKey::f8, extended_key(scan_f1 + 7)},
        {HostKey::f9, extended_key(scan_f1 + 8)},
        {HostKey::f10, extended_key(scan_f10)},
    }};
    return table;
}

} // namespace

Text pc_key_text(HostKey key)
{
    for (const KeyEntry& entry : key_table()) {
        if (entry.key == key) {
            return entry.text;
        }
    }
    // A key without an entry gives an empty text.
    return {};
}

std::optional<Text> control_key_text(char letter)
{
    // Setting bit 0x20 folds upper case onto lower: 'C' (0x43) becomes 'c' (0x63). Neighbours of
    // the letters stay outside the range, as '[' becomes '{' and '@' becomes '`'.
    const char small = static_cast<char>(letter | 0x20);
    if (small < 'a' || small > 'z') {
        return std::nullopt;
    }
    return Text(1, static_cast<char>(control_code(letter)));
}

} // namespace zarv
