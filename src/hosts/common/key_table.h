// The one translation from a host's keys to the PC's key texts. A host names
// its key events by HostKey (the desktop window from its key codes, the page
// from the browser's key names); characters come separately, as code page 437
// bytes of the host's text input.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/text.h"

namespace zarv {

enum class HostKey : uint8_t {
    escape,
    enter,
    backspace,
    tab,
    up,
    down,
    left,
    right,
    home,
    end,
    page_up,
    page_down,
    insert,
    delete_key,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
};

// The key text a key without a printable character gives on the PC.
Text pc_key_text(HostKey key);

// Ctrl with a letter a to z (either case): its control code as a key text;
// nothing for any other character.
std::optional<Text> control_key_text(char letter);

} // namespace zarv
